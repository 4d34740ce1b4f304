/* The dummy back end: runs the whole power-state manager on any device without programming
 * it. Its states keep the requested clocks in three levels of their own, its queries answer
 * fixed values and no function touches a register; the PCIe-width table records the lane
 * count. ZYM_Initialize chooses it whatever the family when "WM_ZymUseDummyBackEnd" is set,
 * with its own thermal setup in place of the thermal-controller selection. */
#ifndef PRAVIK_POWERSTATE_DUMMY_HWMGR_H
#define PRAVIK_POWERSTATE_DUMMY_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZylDummy_Magic 0xAA5555AAu
enum { ZylDummy_LevelCount = 3 };

/* The back end's part of a power state. */
typedef struct ZylDummyPowerState {
    uint32_t magic;
    uint32_t memoryClock[ZylDummy_LevelCount]; /* 10 kHz */
    uint32_t engineClock[ZylDummy_LevelCount];
    uint32_t vddc[ZylDummy_LevelCount];
} ZylDummyPowerState;

typedef struct ZylDummyPrivateData {
    uint32_t pcieLanes;
    uint32_t systemMemoryClock; /* from the integrated system info */
    uint32_t systemInfoValid;
    uint32_t levelExtra1; /* the fifth and sixth word of every level read */
    uint32_t levelExtra2;
} ZylDummyPrivateData;

/* The state's dummy part; a part of another back end is reported and taken as it is. */
ZylDummyPowerState* cast_ZylDummyPowerState(const ZYM_BackEndState* state);

WM_Result ZylDummy_Initialize(ZYM_HwMgr* hwMgr);
/* The back end's slots, which the family back ends take as the defaults of the slots they do
 * not fill themselves. */
void ZylDummy_FillDefaultSlots(ZYM_HwMgr* hwMgr);
/* The thermal setup that replaces the thermal-controller selection: controller type 5 and a
 * fixed temperature of 88000. */
WM_Result ZylDummy_InitializeThermalController(ZYM_HwMgr* hwMgr);

/* Tasks: the input points to a u32 lane count, or to {u32 low, u32 high}. */
WM_Result ZylDummy_TF_SetPCIeLaneWidth(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                       WM_Result resultSoFar);
WM_Result ZylDummy_TF_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                          void* scratch, WM_Result resultSoFar);

#ifdef __cplusplus
}
#endif

#endif
