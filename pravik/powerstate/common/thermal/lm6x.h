/* The LM63, LM64 and LM96163 temperature and fan chips on the GPU's I2C line: the remote
 * diode's temperature, its alarm range and critical limit, and the fan's PWM duty and
 * tachometer. */
#ifndef PRAVIK_POWERSTATE_THERMAL_LM6X_H
#define PRAVIK_POWERSTATE_THERMAL_LM6X_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

WM_Result LM6x_ReadRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t* value);
WM_Result LM6x_WriteRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t value);

/* Controller types 1 (LM63), 5 (LM64) and 17 (LM96163). */
WM_Result WM_LM63_Initialize(ZYM_HwMgr* hwMgr);
WM_Result WM_LM64_Initialize(ZYM_HwMgr* hwMgr);
WM_Result WM_LM96163_Initialize(ZYM_HwMgr* hwMgr);
WM_Result WM_LM6x_Initialize(ZYM_HwMgr* hwMgr);

WM_Result LM6x_TF_Initialize(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                             WM_Result resultSoFar);
WM_Result LM6x_TF_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                      WM_Result resultSoFar);
WM_Result LM6x_TF_EnableAlert(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                              WM_Result resultSoFar);
WM_Result LM6x_TF_DisableAlert(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                               WM_Result resultSoFar);
WM_Result LM6x_TF_RewriteCriticalLimit(ZYM_HwMgr* hwMgr, void* input, void* output,
                                       void* scratch, WM_Result resultSoFar);

WM_Result LM6x_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);
WM_Result LM6x_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent);
WM_Result LM6x_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm);
WM_Result LM6x_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent);
WM_Result LM6x_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr);
WM_Result LM6x_StopThermalController(ZYM_HwMgr* hwMgr);
WM_Result LM63_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info);
WM_Result LM64_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info);

#ifdef __cplusplus
}
#endif

#endif
