#include "pravik/powerstate/jostra/jostra_thermal.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_thermalblock.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

enum { kNoFanInfo = 14, kJostraTemperature = 0x1D0, kPindleTemperature = 0x1FD };

static const ZYM_ThermalRegisters kPindle = {0x1FE, 0x1FC, 0xFFu << 12, 12, 0x203, 0x202,
                                             0x201, 0x1FD, 0,           0,  0,     NULL};

/* Temperatures. */

WM_Result Pindle_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    const uint32_t value = ZYM_ReadRegister(hwMgr, kPindleTemperature) & 0x1FFu;
    const int32_t degrees = ((value & 0x100u) != 0 ? -256 : 0) + (int32_t)(value & 0xFFu);
    *temperature = (uint32_t)(degrees * 1000);
    return WM_Result_OK;
}

WM_Result Jostra_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    *temperature = (uint32_t)ZYM_ThermalTemperatureOfReading(
        (ZYM_ReadRegister(hwMgr, kJostraTemperature) >> 16) & 0x3FFu);
    return WM_Result_OK;
}

/* The alarm range and masks. */

#define UNUSED_OUTPUTS() \
    (void)output;        \
    (void)scratch;       \
    (void)resultSoFar

ZYLJOSTRA_TASK(TF_Pindle_Thermal_MaskAlarms)
{
    (void)input;
    UNUSED_OUTPUTS();
    ZYM_ThermalMaskAlarms(hwMgr, &kPindle, 1);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Pindle_Thermal_UnmaskAlarms)
{
    (void)input;
    UNUSED_OUTPUTS();
    ZYM_ThermalMaskAlarms(hwMgr, &kPindle, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Pindle_Thermal_SetTemperatureRange)
{
    UNUSED_OUTPUTS();
    return ZYM_ThermalSetRange(hwMgr, &kPindle, (const WM_TemperatureRange*)input, 0);
}

ZYLJOSTRA_TASK(TF_Jostra_Thermal_MaskAlarms)
{
    (void)input;
    UNUSED_OUTPUTS();
    ZYM_ThermalMaskAlarms(hwMgr, &ZYM_JostraThermalRegisters, 1);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Jostra_Thermal_EnableAlarms)
{
    (void)input;
    UNUSED_OUTPUTS();
    ZYM_ThermalMaskAlarms(hwMgr, &ZYM_JostraThermalRegisters, 0);
    return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, 22));
}

ZYLJOSTRA_TASK(TF_Jostra_Thermal_SetTemperatureRange)
{
    UNUSED_OUTPUTS();
    return ZYM_ThermalSetRange(hwMgr, &ZYM_JostraThermalRegisters,
                               (const WM_TemperatureRange*)input, 0);
}

ZYLJOSTRA_TASK(TF_Jostra_Thermal_InitializeFanControl)
{
    (void)input;
    UNUSED_OUTPUTS();
    ZYM_ThermalInitializeFanControl(hwMgr, &ZYM_JostraThermalRegisters);
    return WM_Result_OK;
}

static WM_Result ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers)
{
    if (!hwMgr->thermalController.noFan) {
        ZYM_FanSetDefaultMode(hwMgr, registers);
    }
    return WM_Result_OK;
}

WM_Result Pindle_FanCtrl_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    return ZYM_FanGetSpeedPercent(hwMgr, &kPindle, percent);
}

WM_Result Jostra_FanCtrl_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    return ZYM_FanGetSpeedPercent(hwMgr, &ZYM_JostraThermalRegisters, percent);
}

WM_Result Pindle_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    return ZYM_FanSetSpeedPercent(hwMgr, &kPindle, percent, 1);
}

WM_Result Jostra_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    return ZYM_FanSetSpeedPercent(hwMgr, &ZYM_JostraThermalRegisters, percent, 0);
}

WM_Result Pindle_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr)
{
    return ResetFanSpeedToDefault(hwMgr, &kPindle);
}

WM_Result Jostra_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr)
{
    return ResetFanSpeedToDefault(hwMgr, &ZYM_JostraThermalRegisters);
}

/* Fan speed by tachometer. */

WM_Result Jostra_FanCtrl_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm)
{
    return ZYM_FanGetSpeedRPM(hwMgr, &ZYM_JostraThermalRegisters,
                              ZylJostra_GetReferenceClock(hwMgr), rpm);
}

WM_Result Jostra_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm)
{
    return ZYM_FanSetSpeedRPM(hwMgr, &ZYM_JostraThermalRegisters,
                              ZylJostra_GetReferenceClock(hwMgr), rpm);
}

/* Fan information. */

WM_Result Pindle_FanCtrl_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    const WM_Result result = ZYM_ClearFanSpeedInfo(hwMgr, info);
    if (result != WM_Result_OK || hwMgr->thermalController.noFan) {
        return result;
    }
    info->maxPercent = 100;
    info->supportsPercentRead = 1;
    info->supportsPercentWrite = 1;
    return WM_Result_OK;
}

WM_Result Jostra_FanCtrl_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    return ZYM_FanGetSpeedInfo(hwMgr, info, kNoFanInfo);
}

/* Stopping. */

static WM_Result StopThermalController(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers)
{
    ZYM_ThermalMaskAlarms(hwMgr, registers, 1);
    return ResetFanSpeedToDefault(hwMgr, registers);
}

WM_Result Pindle_Thermal_StopThermalController(ZYM_HwMgr* hwMgr)
{
    return StopThermalController(hwMgr, &kPindle);
}

WM_Result Jostra_Thermal_StopThermalController(ZYM_HwMgr* hwMgr)
{
    return StopThermalController(hwMgr, &ZYM_JostraThermalRegisters);
}

/* Start-up. */

static const ZYM_HwMgrFunctions kPindleFunctions = {
    .getTemperature = Pindle_Thermal_GetTemperature,
    .stopThermalController = Pindle_Thermal_StopThermalController,
    .getFanSpeedInfo = Pindle_FanCtrl_GetFanSpeedInfo,
    .getFanSpeedPercent = Pindle_FanCtrl_GetFanSpeedPercent,
    .setFanSpeedPercent = Pindle_FanCtrl_SetFanSpeedPercent,
    .resetFanSpeedToDefault = Pindle_FanCtrl_ResetFanSpeedToDefault,
    .uninitializeThermalController = ZYM_AnswerOK,
};

WM_Result Pindle_Thermal_Initialize(ZYM_HwMgr* hwMgr)
{
    static const ZYM_MasterTableEntry kRange[] = {{NULL, TF_Pindle_Thermal_MaskAlarms},
                                                  {NULL, TF_Pindle_Thermal_SetTemperatureRange},
                                                  {NULL, TF_Pindle_Thermal_UnmaskAlarms},
                                                  {NULL, NULL}};
    static const ZYM_MasterTableEntry kStart[] = {{NULL, ZYM_EmptyTask},
                                                  {NULL, TF_Pindle_Thermal_SetTemperatureRange},
                                                  {NULL, TF_Pindle_Thermal_UnmaskAlarms},
                                                  {NULL, NULL}};
    static const ZYM_MasterTable kRangeTable = {0, 0, kRange};
    static const ZYM_MasterTable kStartTable = {0, 0, kStart};
    const WM_Result result = WM_ThermalController_BuildTables(hwMgr, &kStartTable, &kRangeTable);
    if (result != WM_Result_OK) {
        return result;
    }
    hwMgr->fanControlSave.defaultMode = 1;
    ZYM_InstallFunctions(hwMgr, &kPindleFunctions);
    return WM_Result_OK;
}

static const ZYM_MasterTableEntry kJostraRange[] = {{NULL, TF_Jostra_Thermal_MaskAlarms},
                                                    {NULL, TF_Jostra_Thermal_SetTemperatureRange},
                                                    {NULL, TF_Jostra_Thermal_EnableAlarms},
                                                    {NULL, NULL}};
static const ZYM_MasterTable kJostraRangeTable = {0, 0, kJostraRange};

WM_Result Jostra_Thermal_BuildTables(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* start)
{
    static const ZYM_HwMgrFunctions kFunctions = {
        .getTemperature = Jostra_Thermal_GetTemperature,
        .stopThermalController = Jostra_Thermal_StopThermalController,
        .getFanSpeedInfo = Jostra_FanCtrl_GetFanSpeedInfo,
        .getFanSpeedPercent = Jostra_FanCtrl_GetFanSpeedPercent,
        .getFanSpeedRPM = Jostra_FanCtrl_GetFanSpeedRPM,
        .setFanSpeedPercent = Jostra_FanCtrl_SetFanSpeedPercent,
        .setFanSpeedRPM = Jostra_FanCtrl_SetFanSpeedRPM,
        .resetFanSpeedToDefault = Jostra_FanCtrl_ResetFanSpeedToDefault,
        .uninitializeThermalController = ZYM_AnswerOK,
    };
    const WM_Result result =
        ZYM_ThermalBuildTablesAndSlots(hwMgr, start, &kJostraRangeTable, &kFunctions);
    if (result == WM_Result_OK) {
        ZYM_FanReadDefaultPercent(hwMgr, &ZYM_JostraThermalRegisters);
    }
    return result;
}

WM_Result Jostra_Thermal_Initialize(ZYM_HwMgr* hwMgr)
{
    static const ZYM_MasterTableEntry kStart[] = {{NULL, TF_Jostra_Thermal_InitializeFanControl},
                                                  {NULL, TF_Jostra_Thermal_SetTemperatureRange},
                                                  {NULL, TF_Jostra_Thermal_EnableAlarms},
                                                  {NULL, NULL}};
    static const ZYM_MasterTable kStartTable = {0, 0, kStart};
    return Jostra_Thermal_BuildTables(hwMgr, &kStartTable);
}

const ZYM_InternalThermalController Jostra_InternalThermalController = {
    TF_Jostra_Thermal_InitializeFanControl, TF_Jostra_Thermal_SetTemperatureRange,
    TF_Jostra_Thermal_EnableAlarms,         TF_Jostra_Thermal_MaskAlarms,
    Jostra_Thermal_GetTemperature,          Jostra_Thermal_StopThermalController,
};
