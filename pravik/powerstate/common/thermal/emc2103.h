/* The EMC2103 fan controller on the GPU's I2C line, driven beside a family's internal thermal
 * controller: the fan's drive setting in percent, or its speed through the chip's RPM control
 * and tachometer target, and back to the chip's look-up table. */
#ifndef PRAVIK_POWERSTATE_THERMAL_EMC2103_H
#define PRAVIK_POWERSTATE_THERMAL_EMC2103_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

WM_Result EMC2103_ReadRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t* value);
WM_Result EMC2103_WriteRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t value);

/* Controller type 141: families 90 and 91, 100 and 110 with their internal controller; 3 for
 * others. */
WM_Result WM_EMC2103_With_Internal_Thermal_Initialize(ZYM_HwMgr* hwMgr);

WM_Result TF_EMC2103_InitializeFanController(ZYM_HwMgr* hwMgr, void* input, void* output,
                                             void* scratch, WM_Result resultSoFar);

WM_Result EMC2103_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info);
WM_Result EMC2103_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent);
WM_Result EMC2103_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm);
WM_Result EMC2103_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent);
/* Clamped to the table's RPM limits; 7 before any write when no speed is left. */
WM_Result EMC2103_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm);
WM_Result EMC2103_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr);
WM_Result EMC2103_AutomaticFanCtrlOn(ZYM_HwMgr* hwMgr);
WM_Result EMC2103_AutomaticFanCtrlOff(ZYM_HwMgr* hwMgr, uint32_t rpmMode);

#ifdef __cplusplus
}
#endif

#endif
