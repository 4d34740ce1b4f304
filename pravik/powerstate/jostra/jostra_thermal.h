/* The internal thermal controllers of the Pindle (type 7) and Jostra (type 8) generations:
 * the temperature, the alarm range and its masks, the fan duty in percent and, on Jostra, the
 * fan speed by tachometer, and the return to the hardware's automatic fan control. The two
 * differ in their registers only; temperatures are in millidegrees Celsius. */
#ifndef PRAVIK_POWERSTATE_THERMAL_JOSTRA_THERMAL_H
#define PRAVIK_POWERSTATE_THERMAL_JOSTRA_THERMAL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_modules.h"

#ifdef __cplusplus
extern "C" {
#endif

WM_Result Pindle_Thermal_Initialize(ZYM_HwMgr* hwMgr);
WM_Result Jostra_Thermal_Initialize(ZYM_HwMgr* hwMgr);
/* The Jostra range table with the given start table, and the Jostra thermal and fan slots. */
WM_Result Jostra_Thermal_BuildTables(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* start);
/* The Jostra controller beside an external fan chip. */
extern const ZYM_InternalThermalController Jostra_InternalThermalController;

WM_Result Pindle_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);
WM_Result Jostra_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);
WM_Result Pindle_Thermal_StopThermalController(ZYM_HwMgr* hwMgr);
WM_Result Jostra_Thermal_StopThermalController(ZYM_HwMgr* hwMgr);

/* The input is a WM_TemperatureRange. */
WM_Result TF_Pindle_Thermal_MaskAlarms(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                       WM_Result resultSoFar);
WM_Result TF_Pindle_Thermal_UnmaskAlarms(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                         WM_Result resultSoFar);
WM_Result TF_Pindle_Thermal_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                void* scratch, WM_Result resultSoFar);
WM_Result TF_Jostra_Thermal_MaskAlarms(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                       WM_Result resultSoFar);
/* Unmasks the alarms and tells the SMC (message 22). */
WM_Result TF_Jostra_Thermal_EnableAlarms(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                         WM_Result resultSoFar);
WM_Result TF_Jostra_Thermal_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                void* scratch, WM_Result resultSoFar);
WM_Result TF_Jostra_Thermal_InitializeFanControl(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                 void* scratch, WM_Result resultSoFar);

WM_Result Pindle_FanCtrl_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info);
WM_Result Jostra_FanCtrl_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info);
WM_Result Pindle_FanCtrl_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent);
WM_Result Jostra_FanCtrl_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent);
WM_Result Pindle_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent);
WM_Result Jostra_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent);
WM_Result Jostra_FanCtrl_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm);
WM_Result Jostra_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm);
WM_Result Pindle_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr);
WM_Result Jostra_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
