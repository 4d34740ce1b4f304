/* The dummy back end: runs the whole power-state manager on any device without programming
 * it, on the floor's default slots alone (default_slots.h); the PCIe-width table records the
 * lane count. ZYM_Initialize chooses it whatever the family when "WM_ZymUseDummyBackEnd" is set,
 * with its own thermal setup in place of the thermal-controller selection. */
#ifndef PRAVIK_POWERSTATE_DUMMY_HWMGR_H
#define PRAVIK_POWERSTATE_DUMMY_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/common/default_slots.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

WM_Result ZylDummy_Initialize(ZYM_HwMgr* hwMgr);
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
