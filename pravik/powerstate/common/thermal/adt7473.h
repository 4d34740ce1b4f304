/* The ADT7473 remote-temperature and fan chip on the GPU's I2C line: one of its two remote
 * diodes as the temperature, its alarm limits and interrupt mask, and one of its fans (duty
 * and tachometer). Beside a family's internal thermal controller it drives only the fan. */
#ifndef PRAVIK_POWERSTATE_THERMAL_ADT7473_H
#define PRAVIK_POWERSTATE_THERMAL_ADT7473_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

WM_Result ADT7473_ReadRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t* value);
WM_Result ADT7473_WriteRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t value);

/* Controller type 9 (the selection passes sensor 0 and fan 0). */
WM_Result WM_ADT7473_Initialize(ZYM_HwMgr* hwMgr, uint32_t sensorSelect, uint32_t fanSelect);
/* Controller type 137: families 81 and 82 with their internal controller; 3 for others. */
WM_Result WM_ADT7473_With_Internal_Thermal_Initialize(ZYM_HwMgr* hwMgr, uint32_t sensorSelect,
                                                      uint32_t fanSelect);

WM_Result TF_ADT7473_InitializeFanController(ZYM_HwMgr* hwMgr, void* input, void* output,
                                             void* scratch, WM_Result resultSoFar);
WM_Result TF_ADT7473_InitializeThermalController(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                 void* scratch, WM_Result resultSoFar);
WM_Result TF_ADT7473_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                         void* scratch, WM_Result resultSoFar);
WM_Result TF_ADT7473_EnableAlert(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                 WM_Result resultSoFar);
WM_Result TF_ADT7473_DisableAlert(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                  WM_Result resultSoFar);

WM_Result ADT7473_ChangeInterruptMask(ZYM_HwMgr* hwMgr, uint32_t enable);
WM_Result ADT7473_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);
WM_Result ADT7473_StopThermalController(ZYM_HwMgr* hwMgr);
WM_Result ADT7473_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info);
WM_Result ADT7473_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent);
WM_Result ADT7473_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm);
WM_Result ADT7473_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent);
WM_Result ADT7473_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr);
WM_Result ADT7473_AutomaticFanCtrlOn(ZYM_HwMgr* hwMgr);
WM_Result ADT7473_AutomaticFanCtrlOff(ZYM_HwMgr* hwMgr);
WM_Result ADT7473_With_Internal_StopThermalController(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
