/* The internal thermal controller of the Gorvale chips (type 16): the die temperature in bits
 * 9-17 of 0x1C5, the interrupt range in 0x1C2 (mirrored high limit in 0x1C0), the fan by the
 * hardware controller (0x1D5-0x1D7, tachometer 0x1DC/0x1DD) or by the SMC from a fan table when
 * the power-state table has one (capability 1:30; messages 0x5B start, 0x5C stop). */
#ifndef PRAVIK_POWERSTATE_THERMAL_GORVALE_THERMAL_H
#define PRAVIK_POWERSTATE_THERMAL_GORVALE_THERMAL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_modules.h"

#ifdef __cplusplus
extern "C" {
#endif

WM_Result Gorvale_Thermal_InitializeThermalController(ZYM_HwMgr* hwMgr);
WM_Result Gorvale_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);
/* 7 with nothing written when the high limit lies below the low one. */
WM_Result Gorvale_Thermal_SetTemperatureRange(ZYM_HwMgr* hwMgr, const WM_TemperatureRange* range);
WM_Result Gorvale_Thermal_StopThermalController(ZYM_HwMgr* hwMgr);
WM_Result Gorvale_Thermal_UninitializeThermalController(ZYM_HwMgr* hwMgr);
WM_Result Gorvale_FanCtrl_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info);
WM_Result Gorvale_FanCtrl_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent);
WM_Result Gorvale_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent);
WM_Result Gorvale_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr);
WM_Result Gorvale_FanCtrl_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm);
WM_Result Gorvale_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm);

WM_Result TF_Gorvale_Thermal_Initialize(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                        WM_Result resultSoFar);
/* The input is a WM_TemperatureRange. */
WM_Result TF_Gorvale_Thermal_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                 void* scratch, WM_Result resultSoFar);
/* Unmasks the thermal interrupts and tells the SMC (message 0x16). */
WM_Result TF_Gorvale_Thermal_EnableAlert(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                         WM_Result resultSoFar);
WM_Result TF_Gorvale_Thermal_DisableAlert(ZYM_HwMgr* hwMgr, void* input, void* output,
                                          void* scratch, WM_Result resultSoFar);
/* Loads the fan table into the SMC; when it cannot, the fan stays with the hardware
 * (capability 1:30 cleared). Always 1. */
WM_Result TF_Gorvale_Thermal_SetupFanTable(ZYM_HwMgr* hwMgr, void* input, void* output,
                                           void* scratch, WM_Result resultSoFar);
WM_Result TF_Gorvale_Thermal_StartSmcFanControl(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                void* scratch, WM_Result resultSoFar);

/* The Gorvale controller beside an external fan chip. */
extern const ZYM_InternalThermalController Gorvale_InternalThermalController;

#ifdef __cplusplus
}
#endif

#endif
