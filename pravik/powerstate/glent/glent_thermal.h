/* The internal thermal controller of the Glent APUs (type 14 on family 95): thresholds and
 * interrupt masks in 0x1CD (high bits 15:8, low bits 23:16), the temperature in bits 7:0 of
 * 0x19E. The thermal interrupts themselves are registered by the back end. */
#ifndef PRAVIK_POWERSTATE_THERMAL_GLENT_THERMAL_H
#define PRAVIK_POWERSTATE_THERMAL_GLENT_THERMAL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Builds the start and the temperature-range tables (the same three tasks: interrupts masked,
 * the range, with capability 2:8 the interrupts unmasked) and fills the thermal and fan slots. */
WM_Result Glent_Thermal_Initialize(ZYM_HwMgr* hwMgr);
WM_Result Glent_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);
/* Masks both interrupts; 1. */
WM_Result Glent_Thermal_StopThermalController(ZYM_HwMgr* hwMgr);

WM_Result Glent_Thermal_TF_DisableInterrupts(ZYM_HwMgr* hwMgr, void* input, void* output,
                                             void* scratch, WM_Result resultSoFar);
WM_Result Glent_Thermal_TF_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                               void* scratch, WM_Result resultSoFar);
WM_Result Glent_Thermal_TF_EnableInterrupts(ZYM_HwMgr* hwMgr, void* input, void* output,
                                            void* scratch, WM_Result resultSoFar);

#ifdef __cplusplus
}
#endif

#endif
