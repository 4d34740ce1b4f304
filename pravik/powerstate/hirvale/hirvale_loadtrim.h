/* Hirvale Loadtrim (power containment): the per-device defaults, the PM fuse table and the BAPM
 * values of the SMC DPM table the SMC estimates power and temperature from, and the SMC switches
 * for BAPM, TDC limiting and CAC, and the DiDt ramping of the shader blocks. */
#ifndef PRAVIK_POWERSTATE_HIRVALE_LOADTRIM_H
#define PRAVIK_POWERSTATE_HIRVALE_LOADTRIM_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZylHirvale_BapmValues = 15, ZylHirvale_PmFuseTableSize = 76 };

typedef struct ZylHirvaleLoadtrimDefaults {
    uint8_t sviLoadLineEnable;
    uint8_t sviLoadLineVddc;
    uint8_t tdcVddcThrottleReleaseLimitPercent;
    uint8_t tdcMawt;
    uint8_t tdcWaterfallControl;
    uint8_t dteAmbientTempBase;
    uint32_t bapmValue;
    uint32_t bapmTemperatureGradient;
    uint16_t thermalResistance[ZylHirvale_BapmValues];
    uint16_t thermalCapacitance[ZylHirvale_BapmValues];
} ZylHirvaleLoadtrimDefaults;

/* What Loadtrim keeps in the private record. */
typedef struct ZylHirvaleLoadtrimData {
    ZylHirvaleLoadtrimDefaults deviceDefaults; /* a copy of the device's record */
    uint32_t dteTjOffset;
    uint32_t enableBAPM;
    uint32_t enableTDCLimit;
    uint32_t bapmTdcEnabled; /* bit 0 BAPM, bit 1 TDC limit */
    uint32_t cacEnabled;
    uint8_t pmFuseTable[ZylHirvale_PmFuseTableSize];
} ZylHirvaleLoadtrimData;

/* The record of a PCI device id; another id takes the 0x6650 record and *unknown is set. */
const ZylHirvaleLoadtrimDefaults* ZylHirvale_LoadtrimDefaultsOf(uint32_t deviceId, int* unknown);

/* The device record and the keys of power containment, CAC and the DiDt ramping. */
void ZylHirvale_InitializeLoadtrimDefaults(ZYM_HwMgr* hwMgr);
/* The BAPM words, DTE bytes and thermal values of the SMC DPM table image; answers 1. */
WM_Result ZylHirvale_PopulateBapmParametersInDpmTable(ZYM_HwMgr* hwMgr);

WM_Result TF_ZylHirvale_PopulatePmFuses(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                        WM_Result resultSoFar);
WM_Result TF_ZylHirvale_EnablePowerContainment(ZYM_HwMgr* hwMgr, void* input, void* output,
                                               void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylHirvale_DisablePowerContainment(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                void* scratch, WM_Result resultSoFar);
/* DiDt ramping through the pair 0x3280/0x3281. */
WM_Result TF_ZylHirvale_EnableDiDt(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                   WM_Result resultSoFar);
WM_Result TF_ZylHirvale_DisableDiDt(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                    WM_Result resultSoFar);
WM_Result TF_ZylHirvale_EnableSmcCac(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                     WM_Result resultSoFar);
WM_Result TF_ZylHirvale_DisableSmcCac(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                      WM_Result resultSoFar);

#ifdef __cplusplus
}
#endif

#endif
