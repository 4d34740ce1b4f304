/* Power containment, CAC and leakage of the Farvale back end: the TDP limits and per-level
 * DPM2 values the SMC keeps the board within its power budget by, the CAC table with its
 * leakage look-up table by temperature and voltage, the hardware CAC weights, and the SMC
 * messages that switch CAC and containment around a state change. Power values go to the SMC
 * as value x scaling factor x 4, big-endian. */
#ifndef PRAVIK_POWERSTATE_FARVALE_CACLEAKAGE_H
#define PRAVIK_POWERSTATE_FARVALE_CACLEAKAGE_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZylFarvale_CacTableSize = 1152,
    ZylFarvale_LeakageRows = SMC_FARVALE_LKGE_LUT_NUM_OF_TEMP_ENTRIES,
    ZylFarvale_LeakageColumns = SMC_FARVALE_LKGE_LUT_NUM_OF_VOLT_ENTRIES
};

/* (0x223 bits 0-13) x ((1000000000 / xclk) / 10000); 0 when xclk is 0. */
uint32_t ZylFarvale_GetScalingFactor(ZYM_HwMgr* hwMgr);
/* validatePowerLevelRequest with a TDP adjustment in percent and its sign: 2 for a scaling
 * factor of 0 or an adjustment above the UPR limit. */
WM_Result ZylFarvale_ValidatePowerLevelRequest(ZYM_HwMgr* hwMgr, uint32_t adjustment,
                                               uint32_t positive);
/* TDP limit x (100 ± adjustment) / 100 and the near-TDP limit the same distance below it. */
WM_Result ZylFarvale_CalculateAdjustedTDPLimits(ZYM_HwMgr* hwMgr, uint32_t adjustment,
                                                uint32_t positive, uint32_t* tdpLimit,
                                                uint32_t* nearTdpLimit);
/* The leakage of the coefficients at voltage (mV) and temperature (thousandths of a degree)
 * with leakage current current, truncated; 2 when the floating-point state cannot be saved. */
WM_Result ZylFarvale_CalculateLeakageForVandT(ZYM_HwMgr* hwMgr, const uint32_t coefficients[4],
                                              uint32_t voltage, uint32_t temperature,
                                              uint32_t current, uint32_t* leakage);
/* The 1152-byte CAC table of the private record's weights, its leakage look-up table computed
 * by the formula or taken from the power-state table. */
WM_Result ZylFarvale_BuildCacTable(ZYM_HwMgr* hwMgr, uint8_t* table);
/* SQ power-throttle words and DPM2 values of the SMC levels; 2 when the counts differ or the
 * levels' engine clocks fall. */
WM_Result ZylFarvale_PopulateSQRampingValues(ZYM_HwMgr* hwMgr, const ZylFarvalePowerState* state,
                                             ZylFarvaleSmcSwState* smcState);
WM_Result ZylFarvale_PopulatePowerContainmentValues(ZYM_HwMgr* hwMgr,
                                                    const ZylFarvalePowerState* state,
                                                    ZylFarvaleSmcSwState* smcState);
/* Both, a failure reported and its capability cleared (2:12, 2:13). */
void ZylFarvale_PopulateDPM2Values(ZYM_HwMgr* hwMgr, const ZylFarvalePowerState* state,
                                   ZylFarvaleSmcSwState* smcState);

/* Tasks: the enable and set-power-state tables; the input of a set-power-state task is the
 * ZYM_PowerStatePair of the change. */
ZYLJOSTRA_TASK(TF_ZylFarvale_PopulateSmcTDPLimits);
ZYLJOSTRA_TASK(TF_ZylFarvale_InitializeSmcCacTables);
ZYLJOSTRA_TASK(TF_ZylFarvale_InitializeHardwareCacManager);
ZYLJOSTRA_TASK(TF_ZylFarvale_EnablePowerContainment);
ZYLJOSTRA_TASK(TF_ZylFarvale_DisablePowerContainment);
ZYLJOSTRA_TASK(TF_ZylFarvale_EnableSmcCac);
ZYLJOSTRA_TASK(TF_ZylFarvale_DisableSmcCac);
ZYLJOSTRA_TASK(TF_ZylFarvale_NotifyQVXState);

#ifdef __cplusplus
}
#endif

#endif
