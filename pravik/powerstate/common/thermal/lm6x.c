/*
 * Runs a temperature sensor with alert limits and a PWM fan output, both on one I2C chip. Start-up
 * builds two task lists, one that programs the chip and one that changes the temperature range,
 * then fills the function slots; a thin wrapper per chip adds the fan description that suits it.
 * Temperatures are thousandths of a degree outside and 8.8 fixed point at the registers. The host
 * takes the PWM by setting bit 5 of its configuration before writing a duty, and the reset and
 * stop calls clear that bit again. Nothing is cached, so each operation reads the chip state it
 * needs.
 */
#include "pravik/powerstate/common/thermal/lm6x.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/thermal/wmi2cchip.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmthermalctrl.h"

static const char kModule[] = "lm6x";

static const WM_I2CChip kChip = {64, 25};

enum {
    kRemoteTemperature = 0x01,
    kConversionRate = 0x04,
    kRemoteHighLimit = 0x07,
    kRemoteLowLimit = 0x08,
    kRemoteTemperatureFraction = 0x10,
    kRemoteHighLimitFraction = 0x13,
    kRemoteLowLimitFraction = 0x14,
    kAlertMask = 0x16,
    kCriticalLimit = 0x19,
    kCriticalHysteresis = 0x21,
    kTachCountLow = 0x46,
    kTachCountHigh = 0x47,
    kPwmConfiguration = 0x4A,
    kPwmValue = 0x4C,
    kPwmFrequency = 0x4D,
    kComparatorMode = 0xBF,
    kRemoteAlerts = 0x18, /* mask bits of the remote high and low alerts */
    kHostProgramsPwm = 0x20,
    /* The top three bits of a fraction byte, so the finest step is 0x20 / 256, an eighth of a
       degree. */
    kFractionBits = 0xE0,
    kLowestTemperature = -127000,
    kHighestTemperature = 127000
};

/* Evaluates its result argument once and hands the result on, so a register access can be wrapped
   where its result is needed. */
#define WARN_IF(result, message) \
    WM_I2CChip_Warn(result, "(WM_Result_OK == result)", message, kModule, __LINE__, __func__)

WM_Result LM6x_ReadRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t* value)
{
    return WM_I2CChip_ReadRegister(hwMgr, &kChip, reg, value);
}

WM_Result LM6x_WriteRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t value)
{
    return WM_I2CChip_WriteRegister(hwMgr, &kChip, reg, value);
}

static int HasFan(const ZYM_HwMgr* hwMgr)
{
    return hwMgr->thermalController.noFan == 0;
}

/* Tasks. */

WM_Result LM6x_TF_Initialize(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                             WM_Result resultSoFar)
{
    /* 0xFD includes both remote alert bits (0x18), so these alerts stay masked until
       LM6x_TF_EnableAlert runs, after the limits have been written. */
    const WM_Result alert =
        WARN_IF(LM6x_WriteRegister(hwMgr, kAlertMask, 0xFD), "Could not write ALERT mask!");
    const WM_Result rate = WARN_IF(LM6x_WriteRegister(hwMgr, kConversionRate, 0x08),
                                   "Could not write conversion rate!");
    const WM_Result comparator = WARN_IF(LM6x_WriteRegister(hwMgr, kComparatorMode, 0x01),
                                         "Could not write Comparator Mode register!");
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* All three writes are attempted and reported one by one, whichever of them fails; the single
       answer only says whether all succeeded. */
    return alert == WM_Result_OK && rate == WM_Result_OK && comparator == WM_Result_OK
               ? WM_Result_OK
               : WM_Result_Failed;
}

static int32_t Clamp(int32_t value, int32_t lowest, int32_t highest)
{
    return value < lowest ? lowest : value > highest ? highest : value;
}

/* The range as the task input gives it, or null after the report. */
static const WM_TemperatureRange* RangeOf(const void* input)
{
    if (input == NULL) {
        WM_AssertionFailed("(NULL != pInput)", "Missing Input!", kModule, __LINE__, __func__);
    }
    return (const WM_TemperatureRange*)input;
}

WM_Result LM6x_TF_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                      WM_Result resultSoFar)
{
    const WM_TemperatureRange* range = RangeOf(input);
    WM_Result results[4];
    int32_t minimum;
    int32_t maximum;
    int16_t low;
    int16_t high;
    size_t i;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (range == NULL) {
        return WM_Result_BadInput;
    }
    minimum = Clamp(range->minTemperature, kLowestTemperature, kHighestTemperature);
    maximum = Clamp(range->maxTemperature, kLowestTemperature, kHighestTemperature);
    /* Compared after clamping, so 130000 to 140000 becomes 127000 at both ends and is accepted.
       Equal limits pass. */
    if (maximum < minimum) {
        WM_AssertionFailed("(maxTemperature >= minTemperature)",
                           "Minimum temperature is higher than maximum temperature.", kModule,
                           __LINE__, __func__);
        return WM_Result_Failed;
    }
    /* Degrees in 8.8 fixed point; the limit registers take its high byte and three fraction
     * bits. */
    low = (int16_t)(minimum * 256 / 1000);
    /* 85500 gives 85500 * 256 / 1000 = 21888, which splits into 21888 / 256 = 85 and a fraction
       byte of 128 (0x80), half a degree. The clamp to 127000 keeps the result at 32512 or less,
       within int16_t, and the product within int32_t. */
    high = (int16_t)(maximum * 256 / 1000);
    results[0] = LM6x_WriteRegister(hwMgr, kRemoteLowLimit, (uint8_t)(low / 256));
    results[1] = LM6x_WriteRegister(hwMgr, kRemoteHighLimit, (uint8_t)(high / 256));
    results[2] = LM6x_WriteRegister(hwMgr, kRemoteLowLimitFraction, (uint8_t)(low & kFractionBits));
    results[3] =
        LM6x_WriteRegister(hwMgr, kRemoteHighLimitFraction, (uint8_t)(high & kFractionBits));
    /* All four writes have been tried by now; the first failure in write order is reported and
       returned, so a failed call may leave some limits new and others old. */
    for (i = 0; i < 4; ++i) {
        if (results[i] != WM_Result_OK) {
            return WARN_IF(results[i], "Could not set Temperature Range!");
        }
    }
    return WM_Result_OK;
}

/* Sets or clears the remote alerts' mask bits. */
static WM_Result MaskRemoteAlerts(ZYM_HwMgr* hwMgr, int masked)
{
    uint8_t mask = 0;
    WM_Result result = WARN_IF(LM6x_ReadRegister(hwMgr, kAlertMask, &mask),
                               "Could not read ALERT mask!");
    /* Without the current mask there is nothing to modify. Going on would write a value built from
       0 and lose the other bits of the mask. */
    if (result != WM_Result_OK) {
        return result;
    }
    /* Only bits 3 and 4 change. Enabling after the start value 0xFD leaves 0xFD & ~0x18 = 0xE5. */
    mask = (uint8_t)(masked ? mask | kRemoteAlerts : mask & ~kRemoteAlerts);
    return WARN_IF(LM6x_WriteRegister(hwMgr, kAlertMask, mask), "Could not write ALERT mask!");
}

WM_Result LM6x_TF_EnableAlert(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                              WM_Result resultSoFar)
{
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return MaskRemoteAlerts(hwMgr, 0);
}

WM_Result LM6x_TF_DisableAlert(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                               WM_Result resultSoFar)
{
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return MaskRemoteAlerts(hwMgr, 1);
}

/* The critical limit is written once beyond reach and back, which lets the chip take it. */
WM_Result LM6x_TF_RewriteCriticalLimit(ZYM_HwMgr* hwMgr, void* input, void* output,
                                       void* scratch, WM_Result resultSoFar)
{
    uint8_t limit = 0;
    uint8_t hysteresis = 0;
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* Both old values must be in hand before the first write, since they are what gets restored.
       If either read fails the registers are left alone, and the task still answers OK so that the
       start list is not failed by it. */
    if (LM6x_ReadRegister(hwMgr, kCriticalLimit, &limit) == WM_Result_OK &&
        LM6x_ReadRegister(hwMgr, kCriticalHysteresis, &hysteresis) == WM_Result_OK) {
        /* 0x7E is 126 degrees, written as the temporary limit before the hysteresis is touched.
           The old limit and hysteresis then go back in the same order. */
        LM6x_WriteRegister(hwMgr, kCriticalLimit, 0x7E);
        LM6x_WriteRegister(hwMgr, kCriticalHysteresis, 3);
        LM6x_WriteRegister(hwMgr, kCriticalLimit, limit);
        LM6x_WriteRegister(hwMgr, kCriticalHysteresis, hysteresis);
    }
    return WM_Result_OK;
}

/* Operations. */

WM_Result LM6x_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    uint8_t high = 0;
    uint8_t low = 0;
    int32_t value;
    WM_Result result = LM6x_ReadRegister(hwMgr, kRemoteTemperature, &high);
    if (result != WM_Result_OK) {
        return result;
    }
    result = LM6x_ReadRegister(hwMgr, kRemoteTemperatureFraction, &low);
    if (result != WM_Result_OK) {
        /* The fraction gets one more try. The first failure passes silently and only a second one
           is reported; on either register's final failure the output is left unwritten. */
        result = WARN_IF(LM6x_ReadRegister(hwMgr, kRemoteTemperatureFraction, &low),
                         "Failed to read Temperature!");
        if (result != WM_Result_OK) {
            return result;
        }
    }
    /* The high byte is signed and the fraction always adds to it: 0xF5 and 0x80 give -11 * 256 +
       128 = -2688, which is -10500 thousandths. The output type is unsigned, so the caller has to
       read it back as int32_t for temperatures below zero. */
    value = (int8_t)high * 256 + (low & kFractionBits);
    *temperature = (uint32_t)(value * 1000 / 256);
    return WM_Result_OK;
}

/* The full-scale PWM value: twice the frequency register's five bits. */
static WM_Result FullScale(ZYM_HwMgr* hwMgr, uint32_t* full)
{
    uint8_t frequency = 0;
    const WM_Result result = LM6x_ReadRegister(hwMgr, kPwmFrequency, &frequency);
    if (result == WM_Result_OK) {
        *full = (uint8_t)((frequency & 0x1Fu) * 2);
    }
    return result;
}

WM_Result LM6x_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    uint32_t full = 0;
    uint8_t duty = 0;
    uint32_t value;
    WM_Result result;
    if (!HasFan(hwMgr)) {
        return WM_Result_NotImplemented;
    }
    result = FullScale(hwMgr, &full);
    if (result == WM_Result_OK) {
        result = LM6x_ReadRegister(hwMgr, kPwmValue, &duty);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    if (full == 0) {
        return WM_Result_Failed;
    }
    value = duty & 0x3Fu;
    /* Rounds to the nearest percent: the doubled quotient is odd exactly when the remainder is
       half or more. With a full scale of 46, a duty of 21 gives 2100 / 46 = 45, and 4200 / 46 = 91
       is odd, so the answer is 46. A duty above full scale would pass 100 and is capped below. */
    value = value * 100 / full + ((value * 200 / full) & 1u);
    *percent = value > 100 ? 100 : value;
    return WM_Result_OK;
}

WM_Result LM6x_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm)
{
    const uint32_t pulses = hwMgr->thermalController.tachPulsesPerRevolution;
    uint8_t low = 0;
    uint8_t high = 0;
    uint32_t count;
    WM_Result result;
    /* The pulse count is part of the divisor below, so a fan without one cannot be measured. */
    if (!HasFan(hwMgr) || pulses == 0) {
        return WM_Result_NotImplemented;
    }
    result = LM6x_ReadRegister(hwMgr, kTachCountLow, &low);
    if (result == WM_Result_OK) {
        result = LM6x_ReadRegister(hwMgr, kTachCountHigh, &high);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    /* The two lowest bits of the low register are not part of the count. High 0x07 and low 0x08
       give 1800, and with 2 pulses per revolution 10800000 / 3600 = 3000 RPM. */
    count = high * 256u + (low & 0xFCu);
    /* All ones is treated as no valid measurement. The zero test works on the masked count, so it
       also catches a low byte of 1 to 3 with a high byte of 0. */
    if ((low == 0xFF && high == 0xFF) || count == 0) {
        return WM_Result_Failed;
    }
    *rpm = 10800000u / (pulses * count);
    return WM_Result_OK;
}

/* Bit 5 of the PWM configuration set, written only when it was clear. */
static WM_Result LM6x_EnablePwmProgramming(ZYM_HwMgr* hwMgr)
{
    uint8_t configuration = 0;
    const WM_Result result = LM6x_ReadRegister(hwMgr, kPwmConfiguration, &configuration);
    /* Returns the read error, or OK when the bit is already set and no write is needed. */
    if (result != WM_Result_OK || (configuration & kHostProgramsPwm) != 0) {
        return result;
    }
    return LM6x_WriteRegister(hwMgr, kPwmConfiguration, (uint8_t)(configuration | kHostProgramsPwm));
}

WM_Result LM6x_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    uint32_t full = 0;
    WM_Result result;
    if (!HasFan(hwMgr)) {
        return WM_Result_NotImplemented;
    }
    /* Larger values are refused here, not clamped, and before the chip is accessed. */
    if (percent > 100) {
        WM_AssertionFailed("(speed <= 100)", "Cannot set more than 100% duty cycle.", kModule,
                           __LINE__, __func__);
        return WM_Result_BadInput;
    }
    /* The scale is read and checked before the host takes the PWM, so a failure up to this point
       leaves the chip's own fan control running. */
    result = FullScale(hwMgr, &full);
    if (result != WM_Result_OK) {
        return result;
    }
    if (full == 0) {
        return WM_Result_Failed;
    }
    result = LM6x_EnablePwmProgramming(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Rounded to the nearest step in the same way as the reading. With a full scale of 46, 45
       percent gives 2070 / 100 = 20, and 4140 / 100 = 41 is odd, so 21 is written. That reads back
       as 46 percent: the steps are coarser than one percent, so a setting need not return
       unchanged. */
    return LM6x_WriteRegister(
        hwMgr, kPwmValue, (uint8_t)(full * percent / 100 + ((2 * full * percent / 100) & 1u)));
}

/* The chip's own fan control back: bit 5 of the PWM configuration cleared when it is set. */
static WM_Result GivePwmBack(ZYM_HwMgr* hwMgr)
{
    uint8_t configuration = 0;
    const WM_Result result = LM6x_ReadRegister(hwMgr, kPwmConfiguration, &configuration);
    if (result != WM_Result_OK || (configuration & kHostProgramsPwm) == 0) {
        return result;
    }
    return LM6x_WriteRegister(hwMgr, kPwmConfiguration,
                              (uint8_t)(configuration & ~kHostProgramsPwm));
}

WM_Result LM6x_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr)
{
    /* Without a fan there is nothing to hand back, which counts as success, unlike the queries and
       settings that answer WM_Result_NotImplemented. */
    return HasFan(hwMgr) ? GivePwmBack(hwMgr) : WM_Result_OK;
}

WM_Result LM6x_StopThermalController(ZYM_HwMgr* hwMgr)
{
    /* Only the outcome of masking the alerts is returned. The PWM is handed back even when masking
       failed, and an error there is dropped. */
    const WM_Result result = WARN_IF(MaskRemoteAlerts(hwMgr, 1), "Failed to disable thermal alerts!");
    if (HasFan(hwMgr)) {
        GivePwmBack(hwMgr);
    }
    return result;
}

WM_Result LM64_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    WM_FanAbilities abilities = {1, 0, 0};
    /* Speed reading is offered only with a pulse count, the same condition LM6x_GetFanSpeedRPM
       checks. */
    abilities.rpmRead = hwMgr->thermalController.tachPulsesPerRevolution != 0;
    return WM_I2CChip_FanSpeedInfo(hwMgr, info, &abilities, kModule, __LINE__, __func__);
}

WM_Result LM63_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    /* Fixed abilities: the board's pulse count plays no part in what is reported here. */
    static const WM_FanAbilities kAbilities = {1, 0, 0};
    return WM_I2CChip_FanSpeedInfo(hwMgr, info, &kAbilities, kModule, __LINE__, __func__);
}

/* Start-up. */

static const ZYM_HwMgrFunctions kLM6xFunctions = {
    .getTemperature = LM6x_GetTemperature,
    .stopThermalController = LM6x_StopThermalController,
    .getFanSpeedPercent = LM6x_GetFanSpeedPercent,
    .getFanSpeedRPM = LM6x_GetFanSpeedRPM,
    .setFanSpeedPercent = LM6x_SetFanSpeedPercent,
    .resetFanSpeedToDefault = LM6x_ResetFanSpeedToDefault,
    .uninitializeThermalController = ZYM_AnswerOK,
};

WM_Result WM_LM6x_Initialize(ZYM_HwMgr* hwMgr)
{
    /* The order matters: the first task masks the remote alerts, the range is written next, and
       only then are they enabled, so no alert is raised against limits not yet programmed. */
    static const ZYM_MasterTableEntry kStart[] = {
        {NULL, LM6x_TF_Initialize},
        {NULL, LM6x_TF_SetTemperatureRange},
        {NULL, LM6x_TF_EnableAlert},
        {NULL, LM6x_TF_RewriteCriticalLimit},
        {NULL, NULL},
    };
    /* The alerts are masked while the limits change, because the four limit bytes are written one
       at a time and a half-written pair could trip an alert. */
    static const ZYM_MasterTableEntry kRange[] = {
        {NULL, LM6x_TF_DisableAlert},
        {NULL, LM6x_TF_SetTemperatureRange},
        {NULL, LM6x_TF_EnableAlert},
        {NULL, NULL},
    };
    static const ZYM_MasterTable kStartTable = {0, 0, kStart};
    static const ZYM_MasterTable kRangeTable = {0, 0, kRange};
    const WM_Result result = WM_ThermalController_BuildTables(hwMgr, &kStartTable, &kRangeTable);
    if (result != WM_Result_OK) {
        WM_AssertionFailed("(WM_Result_OK == result)", "Could not Initialize Thermal Controller!",
                           kModule, __LINE__, __func__);
        return result;
    }
    ZYM_InstallFunctions(hwMgr, &kLM6xFunctions);
    return WM_Result_OK;
}

static WM_Result InitializeWithFanSpeedInfo(ZYM_HwMgr* hwMgr,
                                            WM_Result (*fanSpeedInfo)(ZYM_HwMgr* hwMgr,
                                                                      ZYM_FanSpeedInfo* info))
{
    const WM_Result result = WM_LM6x_Initialize(hwMgr);
    if (result == WM_Result_OK) {
        /* Set after the common start-up has succeeded, so a failed start leaves this slot
           unchanged. */
        hwMgr->functions.getFanSpeedInfo = fanSpeedInfo;
    }
    return result;
}

WM_Result WM_LM63_Initialize(ZYM_HwMgr* hwMgr)
{
    return InitializeWithFanSpeedInfo(hwMgr, LM63_GetFanSpeedInfo);
}

WM_Result WM_LM64_Initialize(ZYM_HwMgr* hwMgr)
{
    return InitializeWithFanSpeedInfo(hwMgr, LM64_GetFanSpeedInfo);
}

WM_Result WM_LM96163_Initialize(ZYM_HwMgr* hwMgr)
{
    /* Shares the LM64 description, so speed reading again depends on the pulse count. */
    return InitializeWithFanSpeedInfo(hwMgr, LM64_GetFanSpeedInfo);
}
