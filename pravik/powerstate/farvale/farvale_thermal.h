/* The internal thermal controller of the Farvale chips (type 15): the Jostra sensor and fan
 * registers, the SMC running the fan from a fan table when the power-state table has one
 * (capability 1:30), an 11-bit temperature reading and a high-temperature interrupt that the
 * range never raises. */
#ifndef PRAVIK_POWERSTATE_THERMAL_FARVALE_THERMAL_H
#define PRAVIK_POWERSTATE_THERMAL_FARVALE_THERMAL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/zym_modules.h"

#ifdef __cplusplus
extern "C" {
#endif

WM_Result Farvale_Thermal_InitializeThermalController(ZYM_HwMgr* hwMgr);
WM_Result Farvale_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);
/* The fan settings; a refused one leaves the fan with the SMC (no message 92). */
WM_Result Farvale_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent);
WM_Result Farvale_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm);
WM_Result Farvale_Thermal_UninitializeThermalController(ZYM_HwMgr* hwMgr);
/* Loads the fan table into the SMC; without one the fan stays with the hardware (capability
 * 1:30 cleared). Always 1. */
WM_Result TF_Farvale_Thermal_SetupFanTable(ZYM_HwMgr* hwMgr, void* input, void* output,
                                           void* scratch, WM_Result resultSoFar);
WM_Result TF_Farvale_Thermal_StartSmcFanControl(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                void* scratch, WM_Result resultSoFar);

/* isThermalAlertActive: with capability 1:26 the inverse of 0x5E9 bit 17, else 0. */
WM_Result ZylFarvale_IsThermalAlertActive(ZYM_HwMgr* hwMgr);

/* The Farvale controller beside an external fan chip. */
extern const ZYM_InternalThermalController Farvale_InternalThermalController;

#ifdef __cplusplus
}
#endif

#endif
