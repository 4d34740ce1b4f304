/* The internal thermal controller of the Calvik APUs (type 14 on family 105): thresholds and
 * interrupt masks in 0x1CE (high bits 7:0, low bits 15:8), the temperature in bits 10:3 of SMU
 * register 0x1F390. */
#ifndef PRAVIK_POWERSTATE_THERMAL_CALVIK_THERMAL_H
#define PRAVIK_POWERSTATE_THERMAL_CALVIK_THERMAL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Builds the temperature-range and the start tables (interrupts masked, the range, interrupts
 * unmasked) and fills the thermal and fan slots; stopping masks the interrupts. */
WM_Result Calvik_Thermal_Initialize(ZYM_HwMgr* hwMgr);
WM_Result Calvik_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);

WM_Result Calvik_Thermal_TF_DisableThermalInterrupt(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                    void* scratch, WM_Result resultSoFar);
WM_Result Calvik_Thermal_TF_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                void* scratch, WM_Result resultSoFar);
WM_Result Calvik_Thermal_TF_EnableThermalInterrupt(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                   void* scratch, WM_Result resultSoFar);

#ifdef __cplusplus
}
#endif

#endif
