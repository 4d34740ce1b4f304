/*
 * Drives an ADT7473 over I2C for one selected remote sensor and one selected fan. The selection is
 * kept in hwMgr->externalFanChip and must be stored before tasks or operations run, since register
 * addresses and bit positions are derived from it. The start table records the fan's PWM
 * behaviour, configures the chip with its interrupts masked, programs the temperature limits and
 * then unmasks the sensor's alert. Setting a speed turns the fan to manual, and going back to
 * automatic restores the recorded behaviour. A second entry point uses the chip for its fan and
 * takes temperature readings from an internal controller.
 */
#include "pravik/powerstate/common/thermal/adt7473.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/thermal/wmi2cchip.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_families.h"
#include "pravik/powerstate/common/zym_modules.h"

static const char kModule[] = "adt7473";

static const WM_I2CChip kChip = {8, 70};

enum {
    kRemote1Temperature = 0x25,
    kRemote2Temperature = 0x27,
    kTachLow = 0x28, /* + 2 per fan */
    kTachHigh = 0x29,
    kFanPwm = 0x30, /* + fan */
    kConfiguration1 = 0x40,
    kInterruptStatus1 = 0x41,
    kRemote1LowLimit = 0x4E,
    kRemote1HighLimit = 0x4F,
    kRemote2LowLimit = 0x52,
    kRemote2HighLimit = 0x53,
    kPwmConfiguration = 0x5C, /* + fan */
    kInterruptMask1 = 0x74,
    kInterruptMask2 = 0x75,
    kExtendedResolution = 0x77,
    kTachPulses = 0x7B,
    kConfiguration5 = 0x7C,
    kConfiguration4 = 0x7D,
    /* The three behaviour bits of a PWM configuration register, all set for manual control; the
       five bits below them are left alone. */
    kManualBehavior = 0xE0,
    kLastFan = 2,
    /* In thousandths of a degree, the ends of what a limit byte can hold with its offset of 64: (0
       - 64) * 1000 and (255 - 64) * 1000. */
    kLowestTemperature = -64000,
    kHighestTemperature = 191000
};

/* Macros rather than functions, so that __LINE__ and __func__ are those of the place that uses
   them. */
#define WARN_IF(result, message) \
    WM_I2CChip_Warn(result, "WM_Result_OK == result", message, kModule, __LINE__, __func__)
#define ASSERT_OK(result, message) \
    WM_I2CChip_Assert(result, "WM_Result_OK == result", message, kModule, __LINE__, __func__)

WM_Result ADT7473_ReadRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t* value)
{
    return WM_I2CChip_ReadRegister(hwMgr, &kChip, reg, value);
}

WM_Result ADT7473_WriteRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t value)
{
    return WM_I2CChip_WriteRegister(hwMgr, &kChip, reg, value);
}

static uint32_t SensorOf(const ZYM_HwMgr* hwMgr)
{
    return hwMgr->externalFanChip.thermalSensorSelect;
}

static uint32_t FanOf(const ZYM_HwMgr* hwMgr)
{
    return hwMgr->externalFanChip.fanSelect;
}

static int HasFan(const ZYM_HwMgr* hwMgr)
{
    return hwMgr->thermalController.noFan == 0;
}

/* Whether a fan operation may go on; *result is its answer when not (3 without a fan, 2 for a
 * fan the chip does not have). */
static int FanUsable(const ZYM_HwMgr* hwMgr, WM_Result* result)
{
    /* Tested before the selection, so a board without a fan gets a quiet answer and no assertion,
       whatever fanSelect holds. */
    if (!HasFan(hwMgr)) {
        *result = WM_Result_NotImplemented;
        return 0;
    }
    /* Register addresses are computed from the selection: fan 3 would turn the duty register 0x30
       into 0x33, outside the three fans' registers. */
    if (FanOf(hwMgr) > kLastFan) {
        WM_AssertionFailed("pPrivate->fanSelect <= 2", "Invalid Fan Controller!", kModule,
                           __LINE__, __func__);
        *result = WM_Result_Failed;
        return 0;
    }
    return 1;
}

/* Operations. */

WM_Result ADT7473_ChangeInterruptMask(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    uint8_t mask = 0;
    uint8_t bit;
    const WM_Result result = WARN_IF(ADT7473_ReadRegister(hwMgr, kInterruptMask1, &mask),
                                     "Failed to read Interrupt Mask!");
    if (result != WM_Result_OK) {
        return result;
    }
    /* Only sensors 0 and 1 have a mask bit here; any other selection leaves before the register is
       written. */
    if (SensorOf(hwMgr) > 1) {
        return WM_Result_NotImplemented;
    }
    /* A set bit silences the sensor, so enabling clears it. From a mask of 0xFF, enabling sensor 0
       writes 0xEF and sensor 1 writes 0xBF; the other bits keep what was read. */
    bit = SensorOf(hwMgr) == 0 ? 0x10 : 0x40;
    mask = (uint8_t)(enable != 0 ? mask & ~bit : mask | bit);
    return WARN_IF(ADT7473_WriteRegister(hwMgr, kInterruptMask1, mask),
                   "Failed to write Interrupt Mask!");
}

/* Answers thousandths of a degree, built from a register of whole degrees and one of quarter
   degrees. On any failure *temperature is left untouched. */
WM_Result ADT7473_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    uint8_t status = 0;
    uint8_t extended = 0;
    uint8_t reading = 0;
    uint32_t quarters;
    WM_Result result;
    /* The status read clears the alarms the reading would otherwise hold. */
    ADT7473_ReadRegister(hwMgr, kInterruptStatus1, &status);
    result = WARN_IF(ADT7473_ReadRegister(hwMgr, kExtendedResolution, &extended),
                     "Failed to read Temperature!");
    if (result != WM_Result_OK) {
        return result;
    }
    if (SensorOf(hwMgr) > 1) {
        return WM_Result_NotImplemented;
    }
    result = WARN_IF(ADT7473_ReadRegister(hwMgr,
                                          SensorOf(hwMgr) == 0 ? kRemote1Temperature
                                                               : kRemote2Temperature,
                                          &reading),
                     "Failed to read Temperature!");
    if (result != WM_Result_OK) {
        return result;
    }
    /* Each sensor has its own two bits of quarter degrees. For sensor 0, a reading of 114 with
       extended 0x08 gives 2 quarters: (114 - 64) * 1000 + 2 * 250 = 50500. Readings below 64 give
       negative values, so the caller must take the result as a signed number. */
    quarters = SensorOf(hwMgr) == 0 ? (extended >> 2) & 3u : (extended >> 6) & 3u;
    *temperature = (uint32_t)(((int32_t)reading - 64) * 1000 + (int32_t)quarters * 250);
    return WM_Result_OK;
}

/* The PWM configuration of the fan with its behaviour bits made what behavior gives. */
static WM_Result SetPwmBehavior(ZYM_HwMgr* hwMgr, int manual)
{
    const uint8_t reg = (uint8_t)(kPwmConfiguration + FanOf(hwMgr));
    uint8_t value = 0;
    uint8_t wanted;
    WM_Result result;
    if (!FanUsable(hwMgr, &result)) {
        return result;
    }
    result = WARN_IF(ADT7473_ReadRegister(hwMgr, reg, &value), "Failed to read PWM Config Register!");
    if (result != WM_Result_OK) {
        return result;
    }
    /* The low five bits survive both ways. With a saved behaviour of 2 and a register of 0xE2,
       automatic writes 0x42, and manual on 0x42 writes 0xE2 again. */
    wanted = (uint8_t)(manual ? value | kManualBehavior
                              : hwMgr->externalFanChip.savedPwmBehavior << 5 | (value & 0x1Fu));
    /* Spares the bus a write when the fan is already in the wanted mode, as on repeated calls of
       ADT7473_SetFanSpeedPercent. */
    if (wanted == value) {
        return WM_Result_OK;
    }
    return WARN_IF(ADT7473_WriteRegister(hwMgr, reg, wanted), "Failed to write PWM Config Register!");
}

/* Depends on the behaviour that TF_ADT7473_InitializeFanController saved; until that task has run,
   the bits restored are whatever externalFanChip holds. */
WM_Result ADT7473_AutomaticFanCtrlOn(ZYM_HwMgr* hwMgr)
{
    return SetPwmBehavior(hwMgr, 0);
}

WM_Result ADT7473_AutomaticFanCtrlOff(ZYM_HwMgr* hwMgr)
{
    return SetPwmBehavior(hwMgr, 1);
}

WM_Result ADT7473_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    uint8_t duty = 0;
    WM_Result result;
    if (!FanUsable(hwMgr, &result)) {
        return result;
    }
    result = WARN_IF(ADT7473_ReadRegister(hwMgr, (uint8_t)(kFanPwm + FanOf(hwMgr)), &duty),
                     "Failed to read Fan PWM!");
    /* Scales 0..255 to percent, rounded to nearest: the odd bit of the doubled quotient adds 1
       when the fraction is a half or more. A duty of 127 gives 49 + (99 & 1) = 50. */
    if (result == WM_Result_OK) {
        *percent = duty * 100u / 255 + ((duty * 200u / 255) & 1u);
    }
    return result;
}

WM_Result ADT7473_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm)
{
    uint8_t low = 0;
    uint8_t high = 0;
    uint32_t count;
    WM_Result result;
    if (!FanUsable(hwMgr, &result)) {
        return result;
    }
    /* The low byte first: reading it holds the high byte for the next read. */
    result = WARN_IF(ADT7473_ReadRegister(hwMgr, (uint8_t)(kTachLow + 2 * FanOf(hwMgr)), &low),
                     "Failed to read Fan tachometer low byte!");
    if (result != WM_Result_OK) {
        return result;
    }
    result = WARN_IF(ADT7473_ReadRegister(hwMgr, (uint8_t)(kTachHigh + 2 * FanOf(hwMgr)), &high),
                     "Failed to read Fan tachometer high byte!");
    if (result != WM_Result_OK) {
        return result;
    }
    /* High byte 0x07 and low byte 0x08 make a count of 1800, which is 5400000 / 1800 = 3000 rpm. A
       larger count means a slower fan. */
    count = high * 256u + low;
    /* A count of 0 would divide by zero; 0xFFFF is refused with it as no usable measurement, and
       *rpm stays unset. */
    if (count == 0 || count == 0xFFFF) {
        WM_AssertionFailed("((0 != tachReading) && (0xffff != tachReading))",
                           "Bad tachometer reading!", kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    *rpm = 5400000u / count;
    return WM_Result_OK;
}

WM_Result ADT7473_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    WM_Result result;
    if (!FanUsable(hwMgr, &result)) {
        return result;
    }
    if (percent > 100) {
        WM_AssertionFailed("(speed <= 100)", "Cannot set more than 100% duty cycle.", kModule,
                           __LINE__, __func__);
        return WM_Result_BadInput;
    }
    /* Manual control comes first, and if the switch fails no duty is written, so the fan stays
       under the control it had. */
    result = ADT7473_AutomaticFanCtrlOff(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Rounded the same way as in ADT7473_GetFanSpeedPercent: 50 percent gives 127 + (255 & 1) =
       128, which reads back as 50. */
    return ADT7473_WriteRegister(hwMgr, (uint8_t)(kFanPwm + FanOf(hwMgr)),
                                 (uint8_t)(percent * 255 / 100 + ((percent * 510 / 100) & 1u)));
}

WM_Result ADT7473_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr)
{
    /* Having no fan counts as success here, while ADT7473_AutomaticFanCtrlOn alone would answer
       not implemented. */
    return HasFan(hwMgr) ? ADT7473_AutomaticFanCtrlOn(hwMgr) : WM_Result_OK;
}

WM_Result ADT7473_StopThermalController(ZYM_HwMgr* hwMgr)
{
    const WM_Result result = ADT7473_ChangeInterruptMask(hwMgr, 0);
    if (result != WM_Result_OK) {
        WM_Warning("(WM_Result_OK == result)", "Failed to disable thermal alerts!", kModule,
                   __LINE__, __func__);
    }
    /* Runs even when masking the alert failed, so the fan does not stay at a fixed manual speed.
       The answer is that of the masking alone. */
    if (HasFan(hwMgr)) {
        ADT7473_AutomaticFanCtrlOn(hwMgr);
    }
    return result;
}

WM_Result ADT7473_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    WM_FanAbilities abilities = {1, 0, 0};
    /* Speed in rpm is offered only when the pulses per revolution are known. */
    abilities.rpmRead = hwMgr->thermalController.tachPulsesPerRevolution != 0;
    return WM_I2CChip_FanSpeedInfo(hwMgr, info, &abilities, kModule, __LINE__, __func__);
}

/* Tasks. */

WM_Result TF_ADT7473_InitializeFanController(ZYM_HwMgr* hwMgr, void* input, void* output,
                                             void* scratch, WM_Result resultSoFar)
{
    const ZYM_ThermalController* controller = &hwMgr->thermalController;
    const uint32_t fan = FanOf(hwMgr);
    uint8_t value = 0;
    uint32_t rpm = 0;
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* Has to run before anything turns the fan to manual: a register of 0xE2 would be saved as 7,
       and going back to automatic would then restore manual control. */
    if (ADT7473_ReadRegister(hwMgr, (uint8_t)(kPwmConfiguration + fan), &value) != WM_Result_OK) {
        WM_Warning("FALSE", "Failed to read PWM Config Register! Assuming default fan behavior.",
                   kModule, __LINE__, __func__);
        hwMgr->externalFanChip.savedPwmBehavior = SensorOf(hwMgr) == 1 ? 2 : 0;
    } else {
        hwMgr->externalFanChip.savedPwmBehavior = value >> 5;
    }
    if (HasFan(hwMgr) && controller->tachPulsesPerRevolution != 0 && fan <= kLastFan &&
        ADT7473_ReadRegister(hwMgr, kTachPulses, &value) == WM_Result_OK) {
        /* Each fan has two bits holding its pulses less one, enough for 1 to 4 pulses. Fan 1 with
           2 pulses has field 0x0C and value 0x04; the bits of the other fans are kept. */
        const uint32_t field = 3u << (2 * fan);
        const uint32_t pulses = ((controller->tachPulsesPerRevolution - 1u) & 3u) << (2 * fan);
        ADT7473_WriteRegister(hwMgr, kTachPulses, (uint8_t)((value & ~field) | pulses));
        /* The speed is dropped, and so is any failure: the task answers OK whatever the chip did. */
        ADT7473_GetFanSpeedRPM(hwMgr, &rpm);
    }
    return WM_Result_OK;
}

/* Reads reg and writes it back with the bits of set set and those of clear cleared; a
 * failure is reported with its message, when it has one. */
static WM_Result UpdateRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t set, uint8_t clear,
                                const char* readFailure, const char* writeFailure)
{
    uint8_t value = 0;
    WM_Result result = ADT7473_ReadRegister(hwMgr, reg, &value);
    const char* failure = readFailure;
    if (result == WM_Result_OK) {
        /* Clearing comes before setting, so a bit named in both ends up set. */
        result = ADT7473_WriteRegister(hwMgr, reg, (uint8_t)((value & ~clear) | set));
        failure = writeFailure;
    }
    /* The message belongs to the step that decided the result; when that step has none, the result
       is returned without a report. */
    return failure != NULL ? ASSERT_OK(result, failure) : result;
}

WM_Result TF_ADT7473_InitializeThermalController(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                 void* scratch, WM_Result resultSoFar)
{
    WM_Result result;
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* Both mask registers are filled first, so that no interrupt is enabled while the chip is
       configured; TF_ADT7473_EnableAlert later opens the selected sensor's bit. A failure here is
       warned about but does not end the task. */
    WARN_IF(ADT7473_WriteRegister(hwMgr, kInterruptMask1, 0xFF), "Failed to write Interrupt Mask1.");
    WARN_IF(ADT7473_WriteRegister(hwMgr, kInterruptMask2, 0xFF), "Failed to write Interrupt Mask2.");
    result = UpdateRegister(hwMgr, kConfiguration4, 0x02, 0x01, "Failed to read register config4.",
                            "Failed to write register config4.");
    if (result != WM_Result_OK) {
        return result;
    }
    /* Has no messages and its result is dropped, so only the updates of configuration 4 and 1
       decide the task's answer. */
    UpdateRegister(hwMgr, kConfiguration5, 0x02, 0, NULL, NULL);
    return UpdateRegister(hwMgr, kConfiguration1, 0x01, 0, "Failed to read register config1.",
                          "Failed to write register config1.");
}

static int32_t Clamp(int32_t value, int32_t lowest, int32_t highest)
{
    /* Expects lowest not to exceed highest. */
    return value < lowest ? lowest : value > highest ? highest : value;
}

WM_Result TF_ADT7473_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                         void* scratch, WM_Result resultSoFar)
{
    const WM_TemperatureRange* range = (const WM_TemperatureRange*)input;
    int32_t minimum;
    int32_t maximum;
    WM_Result low;
    WM_Result high;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* The register choices below take anything but 0 as the second sensor, so other selections
       must leave here. */
    if (SensorOf(hwMgr) > 1) {
        return WM_Result_NotImplemented;
    }
    /* The range is the input given to the dispatch, so a table that contains this task must be
       dispatched with one. */
    if (range == NULL) {
        WM_AssertionFailed("(NULL != pInput)", "Missing Input!", kModule, __LINE__, __func__);
        return WM_Result_BadInput;
    }
    /* Keeps each limit within one byte: a maximum of 300000 becomes 191000 and is written as 191 +
       63 = 254. */
    minimum = Clamp(range->minTemperature, kLowestTemperature, kHighestTemperature);
    maximum = Clamp(range->maxTemperature, kLowestTemperature, kHighestTemperature);
    /* Compared after clamping, so a minimum of 250000 with a maximum of 200000 passes, both having
       become 191000. */
    if (maximum < minimum) {
        WM_AssertionFailed("(maxTemperature >= minTemperature)",
                           "Minimum temperature is higher than maximum temperature.", kModule,
                           __LINE__, __func__);
        return WM_Result_Failed;
    }
    /* Limits in degrees offset by 64; the high limit one degree below the maximum. */
    low = ADT7473_WriteRegister(hwMgr, SensorOf(hwMgr) == 0 ? kRemote1LowLimit : kRemote2LowLimit,
                                (uint8_t)((minimum / 1000 + 64) & 0xFF));
    /* A range of 0 to 90000 writes 64 as the low limit and 153 as the high one. This write is
       tried even if the low one failed; the low failure is then the one answered. */
    high = ADT7473_WriteRegister(hwMgr, SensorOf(hwMgr) == 0 ? kRemote1HighLimit : kRemote2HighLimit,
                                 (uint8_t)((maximum / 1000 + 63) & 0xFF));
    if (low != WM_Result_OK) {
        return ASSERT_OK(low, "Failed to set temperature range.");
    }
    return WM_I2CChip_Assert(high, "WM_Result_OK == result1", "Failed to set temperature range.",
                             kModule, __LINE__, __func__);
}

WM_Result TF_ADT7473_EnableAlert(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                 WM_Result resultSoFar)
{
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return ADT7473_ChangeInterruptMask(hwMgr, 1);
}

WM_Result TF_ADT7473_DisableAlert(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                  WM_Result resultSoFar)
{
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return ADT7473_ChangeInterruptMask(hwMgr, 0);
}

/* Start-up. */

static WM_Result AnswerNotImplemented(ZYM_HwMgr* hwMgr, uint32_t value)
{
    (void)hwMgr;
    (void)value;
    /* Fills the slot for setting a speed in rpm, as this driver sets speeds by duty cycle only. */
    return WM_Result_NotImplemented;
}

/* Shared by both entry points, and therefore without temperature reading and stopping, which
   differ between them. */
static const ZYM_HwMgrFunctions kFanFunctions = {
    .getFanSpeedInfo = ADT7473_GetFanSpeedInfo,
    .getFanSpeedPercent = ADT7473_GetFanSpeedPercent,
    .getFanSpeedRPM = ADT7473_GetFanSpeedRPM,
    .setFanSpeedPercent = ADT7473_SetFanSpeedPercent,
    .setFanSpeedRPM = AnswerNotImplemented,
    .resetFanSpeedToDefault = ADT7473_ResetFanSpeedToDefault,
    .uninitializeThermalController = ZYM_AnswerOK,
};

static void SelectSensorAndFan(ZYM_HwMgr* hwMgr, uint32_t sensorSelect, uint32_t fanSelect)
{
    hwMgr->externalFanChip.thermalSensorSelect = sensorSelect;
    hwMgr->externalFanChip.fanSelect = fanSelect;
}

static const ZYM_HwMgrFunctions kADT7473Functions = {
    .getTemperature = ADT7473_GetTemperature,
    .stopThermalController = ADT7473_StopThermalController,
};

WM_Result WM_ADT7473_Initialize(ZYM_HwMgr* hwMgr, uint32_t sensorSelect, uint32_t fanSelect)
{
    /* The order matters: the fan task saves the PWM behaviour, the controller task masks all
       interrupts, the limits are set, and only then is the alert opened. */
    static const ZYM_MasterTableEntry kStart[] = {
        {NULL, TF_ADT7473_InitializeFanController},
        {NULL, TF_ADT7473_InitializeThermalController},
        {NULL, TF_ADT7473_SetTemperatureRange},
        {NULL, TF_ADT7473_EnableAlert},
        {NULL, NULL},
    };
    /* The alert is masked while the two limits change, so a half-updated pair cannot raise it. */
    static const ZYM_MasterTableEntry kRange[] = {
        {NULL, TF_ADT7473_DisableAlert},
        {NULL, TF_ADT7473_SetTemperatureRange},
        {NULL, TF_ADT7473_EnableAlert},
        {NULL, NULL},
    };
    /* With flags of 0, a runtime table built by ZYM_ConstructTable does not exit on an error: if
       setting the range fails, the alert is still enabled, and the first failure is the answer. */
    static const ZYM_MasterTable kStartTable = {0, 0, kStart};
    static const ZYM_MasterTable kRangeTable = {0, 0, kRange};
    WM_Result result;
    SelectSensorAndFan(hwMgr, sensorSelect, fanSelect);
    result = WM_ThermalController_BuildTables(hwMgr, &kStartTable, &kRangeTable);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Installed only after the tables are built, so a failure above leaves the operations of hwMgr
       as they were. */
    ZYM_InstallFunctions(hwMgr, &kADT7473Functions);
    ZYM_InstallFunctions(hwMgr, &kFanFunctions);
    return WM_Result_OK;
}

/* The internal controller the chip combines with on this family; null for none. */
static const ZYM_InternalThermalController* InternalController(const ZYM_HwMgr* hwMgr)
{
    /* Two families have such a controller, and even for them the module's pointer may be null, so
       callers must test the answer. */
    if (hwMgr->chipFamily != ZYM_Family_Ilvar && hwMgr->chipFamily != ZYM_Family_IlvarB) {
        return NULL;
    }
    return ZYM_GetModules()->thermalDrivers.jostraInternal;
}

WM_Result ADT7473_With_Internal_StopThermalController(ZYM_HwMgr* hwMgr)
{
    const ZYM_InternalThermalController* controller = InternalController(hwMgr);
    /* The fan goes back to automatic control even when there is no controller to stop. Its result
       is dropped; the answer is the controller's. */
    ADT7473_ResetFanSpeedToDefault(hwMgr);
    return controller != NULL ? controller->stop(hwMgr) : WM_Result_Failed;
}

WM_Result WM_ADT7473_With_Internal_Thermal_Initialize(ZYM_HwMgr* hwMgr, uint32_t sensorSelect,
                                                      uint32_t fanSelect)
{
    const ZYM_InternalThermalController* controller = InternalController(hwMgr);
    WM_Result result;
    /* Leaves before the selection is stored or an operation installed, so hwMgr is unchanged by an
       unsupported combination. */
    if (controller == NULL) {
        WM_AssertionFailed("FALSE",
                           "Unsupported combination of ADT7473 + Internal thermal controller. "
                           "Thermal protection has been disabled!",
                           kModule, __LINE__, __func__);
        return WM_Result_NotImplemented;
    }
    SelectSensorAndFan(hwMgr, sensorSelect, fanSelect);
    result = WM_I2CChip_BuildCombinedTables(hwMgr, TF_ADT7473_InitializeFanController, controller);
    if (result != WM_Result_OK) {
        return result;
    }
    /* These two slots are null in kFanFunctions: temperature comes from the internal controller,
       and stopping has to deal with both devices. */
    hwMgr->functions.getTemperature = controller->getTemperature;
    hwMgr->functions.stopThermalController = ADT7473_With_Internal_StopThermalController;
    ZYM_InstallFunctions(hwMgr, &kFanFunctions);
    return WM_Result_OK;
}
