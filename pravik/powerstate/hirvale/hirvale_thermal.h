/* The internal thermal controller of the Hirvale chips (type 18), all in the SMC's register
 * space behind 0x80/0x81: the die temperature in bits 17:9 of 0xC0300014, the interrupt range in
 * 0xC030000C (the high limit mirrored in 0xC0300004), the fan by the hardware controller
 * (0xC0300064-0xC0300074) or by the SMC from a fan table when the firmware has one (capability
 * 1:30; messages 0x5B start, 0x5C stop). */
#ifndef PRAVIK_POWERSTATE_THERMAL_HIRVALE_THERMAL_H
#define PRAVIK_POWERSTATE_THERMAL_HIRVALE_THERMAL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmthermalctrl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The SMC's register space behind 0x80/0x81. */
extern const ZYM_RegisterAccess ZylHirvale_SmcRegisters;

/* The core clock in 10 kHz units: 1000 when fixed, else the reference clock, a quarter of it
 * when divided. */
uint32_t ZylHirvale_GetXclk(ZYM_HwMgr* hwMgr);

WM_Result Hirvale_Thermal_InitializeThermalController(ZYM_HwMgr* hwMgr);
WM_Result Hirvale_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);
/* 7 with nothing written when the high limit lies below the low one. */
WM_Result Hirvale_Thermal_SetTemperatureRange(ZYM_HwMgr* hwMgr, const WM_TemperatureRange* range);
/* Mask or unmask both thermal interrupts and tell the SMC (0x133, 0x10A): 1 or 2. */
WM_Result Hirvale_Thermal_EnableAlert(ZYM_HwMgr* hwMgr);
WM_Result Hirvale_Thermal_DisableAlert(ZYM_HwMgr* hwMgr);
WM_Result Hirvale_Thermal_StopThermalController(ZYM_HwMgr* hwMgr);
WM_Result Hirvale_Thermal_UninitializeThermalController(ZYM_HwMgr* hwMgr);
WM_Result Hirvale_FanCtrl_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info);
WM_Result Hirvale_FanCtrl_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent);
WM_Result Hirvale_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent);
WM_Result Hirvale_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr);
WM_Result Hirvale_FanCtrl_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm);
WM_Result Hirvale_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm);

/* The start table's tasks; the range task's input is a WM_TemperatureRange. */
WM_Result TF_Hirvale_Thermal_Initialize(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                        WM_Result resultSoFar);
WM_Result TF_Hirvale_Thermal_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                 void* scratch, WM_Result resultSoFar);
WM_Result TF_Hirvale_Thermal_EnableAlert(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                         WM_Result resultSoFar);
WM_Result TF_Hirvale_Thermal_DisableAlert(ZYM_HwMgr* hwMgr, void* input, void* output,
                                          void* scratch, WM_Result resultSoFar);
/* Loads the fan table into the SMC (which keeps running); when it cannot, the fan stays with the
 * hardware (capability 1:30 cleared). Always 1. */
WM_Result TF_Hirvale_Thermal_SetupFanTable(ZYM_HwMgr* hwMgr, void* input, void* output,
                                           void* scratch, WM_Result resultSoFar);
WM_Result TF_Hirvale_Thermal_StartSmcFanControl(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                void* scratch, WM_Result resultSoFar);

#ifdef __cplusplus
}
#endif

#endif
