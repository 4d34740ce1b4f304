/* The internal thermal controller of the Tamsel generation (type 12): the Jostra controller
 * with the SMC running the fan from a fan curve loaded into its RAM when the power-state table
 * has a fan table (capability 1:30), and a temperature of its own on revisions 20 to 39. */
#ifndef PRAVIK_POWERSTATE_THERMAL_TAMSEL_THERMAL_H
#define PRAVIK_POWERSTATE_THERMAL_TAMSEL_THERMAL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/thermal/smc_fan_table.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

WM_Result Tamsel_Thermal_Initialize(ZYM_HwMgr* hwMgr);
WM_Result Tamsel_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);
/* Uploads the fan curve to the SMC's fan table; when it cannot, warns and leaves the fan to
 * the hardware (capability 1:30 cleared). Always 1. */
WM_Result Tamsel_Thermal_TF_SetupFanTable(ZYM_HwMgr* hwMgr, void* input, void* output,
                                          void* scratch, WM_Result resultSoFar);
WM_Result Tamsel_Thermal_TF_StartSMCFanControl(ZYM_HwMgr* hwMgr, void* input, void* output,
                                               void* scratch, WM_Result resultSoFar);
WM_Result Tamsel_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent);
WM_Result Tamsel_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm);
WM_Result Tamsel_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr);
WM_Result Tamsel_Thermal_Uninitialize(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
