#include "pravik/powerstate/jostra/jostra_thermal.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

static const char kModule[] = "jostra_thermal";

#define REPORT(condition, message) \
    WM_AssertionFailed(condition, message, kModule, __LINE__, __func__)

enum {
    kHighestTemperature = 255000,
    kAlarmMasks = 3u << 24,
    kModeMask = 7u << 11,
    kModeShift = 11,
    kDutyMask = 0xFF,
    kCurrentDutyShift = 9,
    kStaticMode = 1,
    kStaticRPMMode = 5,
    kNoFanInfo = 14,
    kEdgesMask = 7,
    kFixedFanValue = 40,
    kJostraTemperature = 0x1D0,
    kPindleTemperature = 0x1FD,
    kRpmFactor = 600000
};

/* Bits 31:25 of the fan-mode register, which hold a fixed value. */
#define kFixedFanBits 0xFE000000u

static const Jostra_ThermalRegisters kPindle = {0x1FE, 0x1FC, 0xFFu << 12, 12, 0x203, 0x202,
                                                0x201, 0x1FD, 0,           0,  0,     NULL};
static const Jostra_ThermalRegisters kJostra = {0x1CD, 0x1CB, 0xFFu << 14, 14,    0x1DD, 0x1DC,
                                                0x1DB, 0x1CC, 0x1E2,       0x1E3, 1,     NULL};

static uint32_t Read(ZYM_HwMgr* hwMgr, const Jostra_ThermalRegisters* registers, uint32_t index)
{
    return ZYM_ReadRegisterBy(hwMgr, registers->access, index);
}

static void ChangeField(ZYM_HwMgr* hwMgr, const Jostra_ThermalRegisters* registers, uint32_t index,
                        uint32_t mask, uint32_t value)
{
    ZYM_ChangeRegisterBy(hwMgr, registers->access, index, mask, value & mask);
}

/* A masked write as the MMIO path repeats it, a field change elsewhere. */
static void WriteMasked(ZYM_HwMgr* hwMgr, const Jostra_ThermalRegisters* registers, uint32_t index,
                        uint32_t mask, uint32_t shift, uint32_t value)
{
    if (registers->access == NULL) {
        ZYM_WriteRegisterMasked(hwMgr, index, mask, shift, value);
    } else {
        ChangeField(hwMgr, registers, index, mask, value << shift);
    }
}

static void WriteField(ZYM_HwMgr* hwMgr, const Jostra_ThermalRegisters* registers, uint32_t index,
                       uint32_t mask, uint32_t shift, uint32_t value)
{
    if (registers->fieldWrites) {
        WriteMasked(hwMgr, registers, index, mask, shift, value);
    } else {
        ChangeField(hwMgr, registers, index, mask, value << shift);
    }
}

/* Temperatures. */

WM_Result Pindle_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    const uint32_t value = ZYM_ReadRegister(hwMgr, kPindleTemperature) & 0x1FFu;
    const int32_t degrees = ((value & 0x100u) != 0 ? -256 : 0) + (int32_t)(value & 0xFFu);
    *temperature = (uint32_t)(degrees * 1000);
    return WM_Result_OK;
}

int32_t Jostra_Thermal_TemperatureOfReading(uint32_t reading)
{
    int32_t halfDegrees;
    if (reading > 0x3FFu) {
        WM_Warning("FALSE", "Too Low Temperature Reading!", kModule, __LINE__, __func__);
        halfDegrees = -256;
    } else if ((reading & 0x200u) != 0) {
        WM_Warning("FALSE", "Too High Temperature Reading!", kModule, __LINE__, __func__);
        halfDegrees = 255;
    } else {
        halfDegrees = (int32_t)(reading & 0x1FFu) - ((reading & 0x100u) != 0 ? 512 : 0);
    }
    return halfDegrees * 1000 / 2;
}

WM_Result Jostra_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    *temperature = (uint32_t)Jostra_Thermal_TemperatureOfReading(
        (ZYM_ReadRegister(hwMgr, kJostraTemperature) >> 16) & 0x3FFu);
    return WM_Result_OK;
}

/* The alarm range and masks. */

WM_Result Jostra_Thermal_SetRangeOn(ZYM_HwMgr* hwMgr, const Jostra_ThermalRegisters* registers,
                                    const WM_TemperatureRange* range, int highInterruptOff)
{
    int32_t low;
    int32_t high;
    if (range == NULL) {
        return WM_Result_BadInput;
    }
    low = range->minTemperature > 0 ? range->minTemperature : 0;
    high =
        range->maxTemperature < kHighestTemperature ? range->maxTemperature : kHighestTemperature;
    if (high < low) {
        REPORT("(maxTemperature >= minTemperature)",
               "Minimum temperature is higher than maximum temperature.");
        return WM_Result_BadInput;
    }
    WriteField(hwMgr, registers, registers->alarm, 0xFFu << 8, 8,
               highInterruptOff ? 0xFFu : (uint32_t)high / 1000);
    WriteField(hwMgr, registers, registers->alarm, 0xFFu << 16, 16, (uint32_t)low / 1000);
    WriteField(hwMgr, registers, registers->highMirror, registers->highMirrorMask,
               registers->highMirrorShift, (uint32_t)high / 1000);
    return WM_Result_OK;
}

void Jostra_Thermal_MaskAlarmsOn(ZYM_HwMgr* hwMgr, const Jostra_ThermalRegisters* registers,
                                 int mask)
{
    ZYM_ChangeRegisterBy(hwMgr, registers->access, registers->alarm, kAlarmMasks,
                         mask ? kAlarmMasks : 0);
}

#define UNUSED_OUTPUTS() \
    (void)output;        \
    (void)scratch;       \
    (void)resultSoFar

ZYLJOSTRA_TASK(TF_Pindle_Thermal_MaskAlarms)
{
    (void)input;
    UNUSED_OUTPUTS();
    Jostra_Thermal_MaskAlarmsOn(hwMgr, &kPindle, 1);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Pindle_Thermal_UnmaskAlarms)
{
    (void)input;
    UNUSED_OUTPUTS();
    Jostra_Thermal_MaskAlarmsOn(hwMgr, &kPindle, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Pindle_Thermal_SetTemperatureRange)
{
    UNUSED_OUTPUTS();
    return Jostra_Thermal_SetRangeOn(hwMgr, &kPindle, (const WM_TemperatureRange*)input, 0);
}

ZYLJOSTRA_TASK(TF_Jostra_Thermal_MaskAlarms)
{
    (void)input;
    UNUSED_OUTPUTS();
    Jostra_Thermal_MaskAlarmsOn(hwMgr, &kJostra, 1);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Jostra_Thermal_EnableAlarms)
{
    (void)input;
    UNUSED_OUTPUTS();
    Jostra_Thermal_MaskAlarmsOn(hwMgr, &kJostra, 0);
    return ZylJostra_SendMessage(hwMgr, 22);
}

ZYLJOSTRA_TASK(TF_Jostra_Thermal_SetTemperatureRange)
{
    UNUSED_OUTPUTS();
    return Jostra_Thermal_SetRangeOn(hwMgr, &kJostra, (const WM_TemperatureRange*)input, 0);
}

ZYLJOSTRA_TASK(TF_Jostra_Thermal_SetRangeWithoutHighInterrupt)
{
    UNUSED_OUTPUTS();
    return Jostra_Thermal_SetRangeOn(hwMgr, &kJostra, (const WM_TemperatureRange*)input, 1);
}

void Jostra_Thermal_InitializeFanControlOn(ZYM_HwMgr* hwMgr,
                                           const Jostra_ThermalRegisters* registers)
{
    const uint32_t pulses = hwMgr->thermalController.tachPulsesPerRevolution;
    if (pulses != 0) {
        ChangeField(hwMgr, registers, registers->tachometer, kEdgesMask, pulses - 1);
    }
    WriteMasked(hwMgr, registers, registers->fanMode, kFixedFanBits, 25, kFixedFanValue);
}

ZYLJOSTRA_TASK(TF_Jostra_Thermal_InitializeFanControl)
{
    (void)input;
    UNUSED_OUTPUTS();
    Jostra_Thermal_InitializeFanControlOn(hwMgr, &kJostra);
    return WM_Result_OK;
}

/* Fan modes: the automatic setting is saved when the first static mode is set. */

void Jostra_FanCtrl_SetStaticModeOn(ZYM_HwMgr* hwMgr, const Jostra_ThermalRegisters* registers,
                                    uint32_t mode)
{
    ZYM_FanControlSave* save = &hwMgr->fanControlSave;
    if (save->defaultMode) {
        const uint32_t value = Read(hwMgr, registers, registers->fanMode);
        save->savedMode = (value & kModeMask) >> kModeShift;
        save->savedDuty = value & kDutyMask;
        save->defaultMode = 0;
    }
    WriteField(hwMgr, registers, registers->fanMode, kDutyMask, 0, 0);
    WriteField(hwMgr, registers, registers->fanMode, kModeMask, kModeShift, mode);
}

void Jostra_FanCtrl_SetDefaultModeOn(ZYM_HwMgr* hwMgr, const Jostra_ThermalRegisters* registers)
{
    ZYM_FanControlSave* save = &hwMgr->fanControlSave;
    if (!save->defaultMode) {
        WriteField(hwMgr, registers, registers->fanMode, kModeMask, kModeShift, save->savedMode);
        WriteField(hwMgr, registers, registers->fanMode, kDutyMask, 0, save->savedDuty);
        save->defaultMode = 1;
    }
}

void Jostra_FanCtrl_SetStaticMode(ZYM_HwMgr* hwMgr, uint32_t mode)
{
    Jostra_FanCtrl_SetStaticModeOn(hwMgr, &kJostra, mode);
}

/* Fan percent: duty x 100 / duty100, rounded up from the half. */

static uint32_t Duty100(ZYM_HwMgr* hwMgr, const Jostra_ThermalRegisters* registers)
{
    return Read(hwMgr, registers, registers->duty100) & kDutyMask;
}

static uint32_t PercentOfDuty(uint32_t duty, uint32_t duty100)
{
    const uint32_t percent = duty * 100 / duty100 + ((duty * 200 / duty100) & 1u);
    return percent > 100 ? 100 : percent;
}

WM_Result Jostra_FanCtrl_GetFanSpeedPercentOn(ZYM_HwMgr* hwMgr,
                                              const Jostra_ThermalRegisters* registers,
                                              uint32_t* percent)
{
    uint32_t duty100;
    if (hwMgr->thermalController.noFan) {
        return WM_Result_NotImplemented;
    }
    duty100 = Duty100(hwMgr, registers);
    if (duty100 == 0) {
        return WM_Result_Failed;
    }
    *percent = PercentOfDuty(
        (Read(hwMgr, registers, registers->currentDuty) >> kCurrentDutyShift) & kDutyMask, duty100);
    return WM_Result_OK;
}

WM_Result Jostra_FanCtrl_SetFanSpeedPercentOn(ZYM_HwMgr* hwMgr,
                                              const Jostra_ThermalRegisters* registers,
                                              uint32_t percent, int modeFirst)
{
    uint32_t duty100;
    uint32_t duty;
    if (hwMgr->thermalController.noFan) {
        return WM_Result_NotImplemented;
    }
    if (percent > 100) {
        REPORT("(speed <= 100)", "Cannot set more than 100% duty cycle.");
        return WM_Result_BadInput;
    }
    duty100 = Duty100(hwMgr, registers);
    if (duty100 == 0) {
        return WM_Result_Failed;
    }
    duty = duty100 * percent / 100 + ((duty100 * percent * 2 / 100) & 1u);
    if (modeFirst) {
        Jostra_FanCtrl_SetStaticModeOn(hwMgr, registers, kStaticMode);
    }
    WriteField(hwMgr, registers, registers->staticDuty, kDutyMask, 0, duty);
    if (!modeFirst) {
        Jostra_FanCtrl_SetStaticModeOn(hwMgr, registers, kStaticMode);
    }
    return WM_Result_OK;
}

static WM_Result ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr, const Jostra_ThermalRegisters* registers)
{
    if (!hwMgr->thermalController.noFan) {
        Jostra_FanCtrl_SetDefaultModeOn(hwMgr, registers);
    }
    return WM_Result_OK;
}

WM_Result Pindle_FanCtrl_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    return Jostra_FanCtrl_GetFanSpeedPercentOn(hwMgr, &kPindle, percent);
}

WM_Result Jostra_FanCtrl_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    return Jostra_FanCtrl_GetFanSpeedPercentOn(hwMgr, &kJostra, percent);
}

WM_Result Pindle_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    return Jostra_FanCtrl_SetFanSpeedPercentOn(hwMgr, &kPindle, percent, 1);
}

WM_Result Jostra_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    return Jostra_FanCtrl_SetFanSpeedPercentOn(hwMgr, &kJostra, percent, 0);
}

WM_Result Pindle_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr)
{
    return ResetFanSpeedToDefault(hwMgr, &kPindle);
}

WM_Result Jostra_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr)
{
    return ResetFanSpeedToDefault(hwMgr, &kJostra);
}

/* Fan speed by tachometer. */

static int HasTachometer(const ZYM_HwMgr* hwMgr)
{
    return !hwMgr->thermalController.noFan && hwMgr->thermalController.tachPulsesPerRevolution != 0;
}

WM_Result Jostra_FanCtrl_GetFanSpeedRPMOn(ZYM_HwMgr* hwMgr,
                                          const Jostra_ThermalRegisters* registers,
                                          uint32_t referenceClock, uint32_t* rpm)
{
    uint32_t period;
    if (!HasTachometer(hwMgr)) {
        return WM_Result_NotImplemented;
    }
    period = Read(hwMgr, registers, registers->tachometerPeriod);
    if (period == 0) {
        return WM_Result_Failed;
    }
    *rpm = (uint32_t)((uint64_t)referenceClock * kRpmFactor / period);
    return WM_Result_OK;
}

WM_Result Jostra_FanCtrl_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm)
{
    return Jostra_FanCtrl_GetFanSpeedRPMOn(hwMgr, &kJostra, ZylJostra_GetReferenceClock(hwMgr),
                                           rpm);
}

/* A speed of 0 has no period and is refused like one outside the table's range. */
WM_Result Jostra_FanCtrl_SetFanSpeedRPMOn(ZYM_HwMgr* hwMgr,
                                          const Jostra_ThermalRegisters* registers,
                                          uint32_t referenceClock, uint32_t rpm)
{
    const ZYM_ThermalController* controller = &hwMgr->thermalController;
    uint64_t period;
    if (!HasTachometer(hwMgr) || rpm == 0 || rpm < controller->fanMinRPM ||
        rpm > controller->fanMaxRPM) {
        return WM_Result_NotImplemented;
    }
    period = (uint64_t)referenceClock * kRpmFactor / ((uint64_t)rpm * 8);
    ChangeField(hwMgr, registers, registers->tachometer, ~(uint32_t)kEdgesMask,
                (uint32_t)(period * 8));
    Jostra_FanCtrl_SetStaticModeOn(hwMgr, registers, kStaticRPMMode);
    return WM_Result_OK;
}

WM_Result Jostra_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm)
{
    return Jostra_FanCtrl_SetFanSpeedRPMOn(hwMgr, &kJostra, ZylJostra_GetReferenceClock(hwMgr),
                                           rpm);
}

/* Fan information. */

static WM_Result ZeroInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    const WM_Result result = KIVO_ZeroMemory(hwMgr->pKIVO, info, (uint32_t)sizeof *info);
    if (result != WM_Result_OK) {
        REPORT("(WM_Result_OK == result)", "Failed to zero out Fan Speed Info structure.");
    }
    return result;
}

WM_Result Pindle_FanCtrl_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    const WM_Result result = ZeroInfo(hwMgr, info);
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
    return Jostra_FanCtrl_GetFanSpeedInfoWith(hwMgr, info, kNoFanInfo);
}

WM_Result Jostra_FanCtrl_GetFanSpeedInfoWith(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info,
                                             WM_Result noFanResult)
{
    const WM_Result result = ZeroInfo(hwMgr, info);
    if (result != WM_Result_OK) {
        return result;
    }
    if (hwMgr->thermalController.noFan) {
        return noFanResult;
    }
    info->minPercent = hwMgr->defaultFanPercent;
    info->maxPercent = 100;
    info->supportsPercentRead = 1;
    info->supportsPercentWrite = 1;
    if (hwMgr->thermalController.tachPulsesPerRevolution != 0) {
        info->minRPM = hwMgr->thermalController.fanMinRPM;
        info->maxRPM = hwMgr->thermalController.fanMaxRPM;
        info->supportsRPMRead = 1;
        info->supportsRPMWrite = 1;
    }
    return WM_Result_OK;
}

/* Stopping. */

static WM_Result StopThermalController(ZYM_HwMgr* hwMgr, const Jostra_ThermalRegisters* registers)
{
    Jostra_Thermal_MaskAlarmsOn(hwMgr, registers, 1);
    return ResetFanSpeedToDefault(hwMgr, registers);
}

WM_Result Pindle_Thermal_StopThermalController(ZYM_HwMgr* hwMgr)
{
    return StopThermalController(hwMgr, &kPindle);
}

WM_Result Jostra_Thermal_StopThermalController(ZYM_HwMgr* hwMgr)
{
    return StopThermalController(hwMgr, &kJostra);
}

/* Start-up. */

/* The automatic duty (bits 15:8 of the 100 % register) as the lowest percent. */
static void ReadDefaultFanPercent(ZYM_HwMgr* hwMgr)
{
    const uint32_t value = ZYM_ReadRegister(hwMgr, kJostra.duty100);
    if (hwMgr->thermalController.noFan || (value & kDutyMask) == 0) {
        return;
    }
    hwMgr->defaultFanPercent = PercentOfDuty((value >> 8) & kDutyMask, value & kDutyMask);
}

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
    return Jostra_Thermal_BuildTablesWith(hwMgr, start, &kJostraRangeTable);
}

WM_Result Jostra_Thermal_BuildTablesWith(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* start,
                                         const ZYM_MasterTable* range)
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
    const WM_Result result = Jostra_Thermal_BuildTablesAndSlots(hwMgr, start, range, &kFunctions);
    if (result == WM_Result_OK) {
        ReadDefaultFanPercent(hwMgr);
    }
    return result;
}

WM_Result Jostra_Thermal_BuildTablesAndSlots(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* start,
                                             const ZYM_MasterTable* range,
                                             const ZYM_HwMgrFunctions* functions)
{
    const WM_Result result = WM_ThermalController_BuildTables(hwMgr, start, range);
    if (result != WM_Result_OK) {
        return result;
    }
    hwMgr->fanControlSave.defaultMode = 1;
    ZYM_InstallFunctions(hwMgr, functions);
    return WM_Result_OK;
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
