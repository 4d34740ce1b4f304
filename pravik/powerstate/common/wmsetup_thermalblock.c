/*
 * Drives a thermal and fan controller through a register layout passed to nearly every operation,
 * so one body of code serves several generations. Writes pass through small helpers that choose
 * between MMIO and the layout's own access functions, and between a plain field change and the
 * masked write. Fan operations share the manager's fanControlSave: the first switch to a static
 * mode stores the hardware's setting there, and the return to the default mode writes it back.
 * ZYM_ThermalBuildTablesAndSlots must mark the default mode first, or there is no saved setting to
 * return to.
 */
#include "pravik/powerstate/common/wmsetup_thermalblock.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "wmsetup_thermalblock";

enum {
    /* In millidegrees: 255 degrees is the most that the 8-bit threshold fields can hold. */
    kHighestTemperature = 255000,
    kAlarmMasks = 3u << 24,
    kModeMask = 7u << 11,
    kModeShift = 11,
    kDutyMask = 0xFF,
    kCurrentDutyShift = 9,
    kStaticMode = 1,
    kStaticRPMMode = 5,
    kEdgesMask = 7,
    kFixedFanValue = 40,
    kRpmFactor = 600000
};

/* Bits 31:25 of the fan-mode register, which hold a fixed value. */
#define kFixedFanBits 0xFE000000u

/* With fieldWrites set and no access functions, WriteField takes the ZYM_WriteRegisterMasked path
   for this layout. */
const ZYM_ThermalRegisters ZYM_JostraThermalRegisters = {
    0x1CD, 0x1CB, 0xFFu << 14, 14, 0x1DD, 0x1DC, 0x1DB, 0x1CC, 0x1E2, 0x1E3, 1, NULL};

static uint32_t Read(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers, uint32_t index)
{
    return ZYM_ReadRegisterBy(hwMgr, registers->access, index);
}

/* The value must already be shifted into place; bits outside the mask are dropped, so they cannot
   spill into neighbouring fields. */
static void ChangeField(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers, uint32_t index,
                        uint32_t mask, uint32_t value)
{
    ZYM_ChangeRegisterBy(hwMgr, registers->access, index, mask, value & mask);
}

/* A masked write as the MMIO path repeats it, a field change elsewhere. */
static void WriteMasked(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers, uint32_t index,
                        uint32_t mask, uint32_t shift, uint32_t value)
{
    /* ZYM_WriteRegisterMasked shifts the value itself, while ChangeField expects it shifted, hence
       the different arguments. */
    if (registers->access == NULL) {
        ZYM_WriteRegisterMasked(hwMgr, index, mask, shift, value);
    } else {
        ChangeField(hwMgr, registers, index, mask, value << shift);
    }
}

static void WriteField(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers, uint32_t index,
                       uint32_t mask, uint32_t shift, uint32_t value)
{
    if (registers->fieldWrites) {
        WriteMasked(hwMgr, registers, index, mask, shift, value);
    } else {
        ChangeField(hwMgr, registers, index, mask, value << shift);
    }
}

WM_Result ZYM_ThermalSetRange(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers,
                              const WM_TemperatureRange* range, int highInterruptOff)
{
    int32_t low;
    int32_t high;
    if (range == NULL) {
        return WM_Result_BadInput;
    }
    /* Both limits are clamped before they are compared, so each fits its 8-bit field in whole
       degrees: -40000 to 95500 becomes 0 and 95. A range of 260000 to 300000 is refused, because
       its high end drops to 255000, below the low end. */
    low = range->minTemperature > 0 ? range->minTemperature : 0;
    high =
        range->maxTemperature < kHighestTemperature ? range->maxTemperature : kHighestTemperature;
    if (high < low) {
        WM_REPORT("(maxTemperature >= minTemperature)",
                  "Minimum temperature is higher than maximum temperature.");
        return WM_Result_BadInput;
    }
    /* With highInterruptOff the alarm threshold gets the field's largest value, while the mirror
       below still receives the real high limit. */
    WriteField(hwMgr, registers, registers->alarm, 0xFFu << 8, 8,
               highInterruptOff ? 0xFFu : (uint32_t)high / 1000);
    WriteField(hwMgr, registers, registers->alarm, 0xFFu << 16, 16, (uint32_t)low / 1000);
    WriteField(hwMgr, registers, registers->highMirror, registers->highMirrorMask,
               registers->highMirrorShift, (uint32_t)high / 1000);
    return WM_Result_OK;
}

void ZYM_ThermalMaskAlarms(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers, int mask)
{
    ZYM_ChangeRegisterBy(hwMgr, registers->access, registers->alarm, kAlarmMasks,
                         mask ? kAlarmMasks : 0);
}

void ZYM_ThermalInitializeFanControl(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers)
{
    const uint32_t pulses = hwMgr->thermalController.tachPulsesPerRevolution;
    /* The field holds the count less one, so 2 pulses are written as 1. Zero would wrap around to
       all ones, so the field is then left as it is. */
    if (pulses != 0) {
        ChangeField(hwMgr, registers, registers->tachometer, kEdgesMask, pulses - 1);
    }
    WriteMasked(hwMgr, registers, registers->fanMode, kFixedFanBits, 25, kFixedFanValue);
}

void ZYM_FanSetStaticMode(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers, uint32_t mode)
{
    ZYM_FanControlSave* save = &hwMgr->fanControlSave;
    /* Only the change away from the default setting saves the mode and duty. A second static call
       would otherwise store the static values over the hardware's own, and ZYM_FanSetDefaultMode
       could not bring them back. */
    if (save->defaultMode) {
        const uint32_t value = Read(hwMgr, registers, registers->fanMode);
        save->savedMode = (value & kModeMask) >> kModeShift;
        save->savedDuty = value & kDutyMask;
        save->defaultMode = 0;
    }
    WriteField(hwMgr, registers, registers->fanMode, kDutyMask, 0, 0);
    WriteField(hwMgr, registers, registers->fanMode, kModeMask, kModeShift, mode);
}

void ZYM_FanSetDefaultMode(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers)
{
    ZYM_FanControlSave* save = &hwMgr->fanControlSave;
    /* Nothing is written when the default is already in force, since the saved values may then
       never have been filled. */
    if (!save->defaultMode) {
        WriteField(hwMgr, registers, registers->fanMode, kModeMask, kModeShift, save->savedMode);
        WriteField(hwMgr, registers, registers->fanMode, kDutyMask, 0, save->savedDuty);
        save->defaultMode = 1;
    }
}

static uint32_t Duty100(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers)
{
    return Read(hwMgr, registers, registers->duty100) & kDutyMask;
}

/* The second term rounds: duty x 200 / duty100 counts half percents, and an odd count means a
   remainder of at least a half. For 50 of 255, 5000 / 255 gives 19 and 10000 / 255 gives the odd
   39, so the result is 20. duty100 must not be 0; the callers here check it first. */
uint32_t ZYM_FanPercentOfDuty(uint32_t duty, uint32_t duty100)
{
    const uint32_t percent = duty * 100 / duty100 + ((duty * 200 / duty100) & 1u);
    return percent > 100 ? 100 : percent;
}

void ZYM_FanReadDefaultPercent(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers)
{
    const uint32_t value = Read(hwMgr, registers, registers->duty100);
    /* On this return defaultFanPercent keeps its earlier value. */
    if (hwMgr->thermalController.noFan || (value & kDutyMask) == 0) {
        return;
    }
    hwMgr->defaultFanPercent = ZYM_FanPercentOfDuty((value >> 8) & kDutyMask, value & kDutyMask);
}

WM_Result ZYM_FanGetSpeedPercent(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers,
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
    *percent = ZYM_FanPercentOfDuty(
        (Read(hwMgr, registers, registers->currentDuty) >> kCurrentDutyShift) & kDutyMask, duty100);
    return WM_Result_OK;
}

WM_Result ZYM_FanSetSpeedPercent(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers,
                                 uint32_t percent, int modeFirst)
{
    uint32_t duty100;
    uint32_t duty;
    if (hwMgr->thermalController.noFan) {
        return WM_Result_NotImplemented;
    }
    if (percent > 100) {
        WM_REPORT("(speed <= 100)", "Cannot set more than 100% duty cycle.");
        return WM_Result_BadInput;
    }
    duty100 = Duty100(hwMgr, registers);
    if (duty100 == 0) {
        return WM_Result_Failed;
    }
    /* Rounds from the half like ZYM_FanPercentOfDuty: 50 % of 255 gives 127, and 25500 / 100 is
       the odd 255, which adds 1 for 128. The check above keeps the duty at or below duty100. */
    duty = duty100 * percent / 100 + ((duty100 * percent * 2 / 100) & 1u);
    if (modeFirst) {
        ZYM_FanSetStaticMode(hwMgr, registers, kStaticMode);
    }
    WriteField(hwMgr, registers, registers->staticDuty, kDutyMask, 0, duty);
    if (!modeFirst) {
        ZYM_FanSetStaticMode(hwMgr, registers, kStaticMode);
    }
    return WM_Result_OK;
}

static int HasTachometer(const ZYM_HwMgr* hwMgr)
{
    return !hwMgr->thermalController.noFan && hwMgr->thermalController.tachPulsesPerRevolution != 0;
}

WM_Result ZYM_FanGetSpeedRPM(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers,
                             uint32_t referenceClock, uint32_t* rpm)
{
    uint32_t period;
    if (!HasTachometer(hwMgr)) {
        return WM_Result_NotImplemented;
    }
    /* The period is inversely proportional to the speed, so 0 has no speed to report and would
       divide by zero below. */
    period = Read(hwMgr, registers, registers->tachometerPeriod);
    if (period == 0) {
        return WM_Result_Failed;
    }
    *rpm = (uint32_t)((uint64_t)referenceClock * kRpmFactor / period);
    return WM_Result_OK;
}

/* A speed of 0 has no period and is refused like one outside the table's range. */
WM_Result ZYM_FanSetSpeedRPM(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers,
                             uint32_t referenceClock, uint32_t rpm)
{
    const ZYM_ThermalController* controller = &hwMgr->thermalController;
    uint64_t period;
    if (!HasTachometer(hwMgr) || rpm == 0 || rpm < controller->fanMinRPM ||
        rpm > controller->fanMaxRPM) {
        return WM_Result_NotImplemented;
    }
    /* The 64-bit product matters: a reference clock above 7158 times 600000 no longer fits 32
       bits. The period is counted in eighths because its field starts at bit 3, above the edge
       count. A clock of 10000 at 3000 RPM gives 250000, written as 2000000. */
    period = (uint64_t)referenceClock * kRpmFactor / ((uint64_t)rpm * 8);
    ChangeField(hwMgr, registers, registers->tachometer, ~(uint32_t)kEdgesMask,
                (uint32_t)(period * 8));
    /* The target period is in place before the RPM mode is selected, so the mode does not start on
       an old target. */
    ZYM_FanSetStaticMode(hwMgr, registers, kStaticRPMMode);
    return WM_Result_OK;
}

WM_Result ZYM_ClearFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    const WM_Result result = KIVO_ZeroMemory(hwMgr->pKIVO, info, (uint32_t)sizeof *info);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to zero out Fan Speed Info structure.");
    }
    return result;
}

WM_Result ZYM_FanGetSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info, WM_Result noFanResult)
{
    /* Zeroing first means that a board without a fan or tachometer reports its missing abilities
       and limits as 0. */
    const WM_Result result = ZYM_ClearFanSpeedInfo(hwMgr, info);
    if (result != WM_Result_OK) {
        return result;
    }
    if (hwMgr->thermalController.noFan) {
        return noFanResult;
    }
    /* This is the value ZYM_FanReadDefaultPercent stored, so that must have run earlier for a
       meaningful minimum. */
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

WM_Result ZYM_ThermalBuildTablesAndSlots(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* start,
                                         const ZYM_MasterTable* range,
                                         const ZYM_HwMgrFunctions* functions)
{
    const WM_Result result = WM_ThermalController_BuildTables(hwMgr, start, range);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Reached only once the tables are built, so a failure leaves both the fan state and the
       function slots as they were. */
    hwMgr->fanControlSave.defaultMode = 1;
    ZYM_InstallFunctions(hwMgr, functions);
    return WM_Result_OK;
}

int32_t ZYM_ThermalTemperatureOfReading(uint32_t reading)
{
    int32_t halfDegrees;
    /* Tested before bit 9, because a reading with higher bits set may have bit 9 set too and must
       count as too low. */
    if (reading > 0x3FFu) {
        WM_Warning("FALSE", "Too Low Temperature Reading!", kModule, __LINE__, __func__);
        halfDegrees = -256;
    } else if ((reading & 0x200u) != 0) {
        WM_Warning("FALSE", "Too High Temperature Reading!", kModule, __LINE__, __func__);
        halfDegrees = 255;
    } else {
        /* Bit 8 is the sign: 0x032 is 50 half degrees, or 25000, and 0x1F6 is 502 - 512 = -10, or
           -5000. */
        halfDegrees = (int32_t)(reading & 0x1FFu) - ((reading & 0x100u) != 0 ? 512 : 0);
    }
    /* Multiplying before halving keeps the half degree: 51 gives 25500. The two out-of-range cases
       give 127500 and -128000. */
    return halfDegrees * 1000 / 2;
}
