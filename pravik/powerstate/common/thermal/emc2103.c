/*
 * Controls a fan through a chip that can run it from its own look-up table, from a fixed drive
 * setting or towards a tachometer target. The start task saves the look-up table configuration and
 * the tachometer scale in hwMgr->externalFanChip, and the later calls depend on both. Setting a
 * percentage or a speed first takes the fan from the look-up table, then writes the setting or
 * target; the reset writes the saved configuration back. Temperature comes from the family's
 * internal controller, which is also stopped together with the fan control. If the start task
 * could not read the chip's configuration, the setters refuse to take the fan over.
 */
#include "pravik/powerstate/common/thermal/emc2103.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/thermal/wmi2cchip.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_families.h"
#include "pravik/powerstate/common/zym_modules.h"

static const char kModule[] = "emc2103";

static const WM_I2CChip kChip = {8, 0};

enum {
    kFanSetting = 0x40,
    kFanConfiguration1 = 0x42,
    kTachTargetLow = 0x4C,
    kTachTargetHigh = 0x4D,
    kTachReadingHigh = 0x4E,
    kTachReadingLow = 0x4F,
    kLutConfiguration = 0x50,
    kRpmControl = 0x80,
    kLutDrivesFan = 0x20,
    /* The chip's fan configuration at power-on: range 1, edges 1 (five edges). */
    kDefaultFanConfiguration = 0x2B,
    kTachClock = 3932160,
    kLargestCount = 0x1FFF
};

/* The result argument is expanded once, so a register access passed in runs once. Callers use the
   macro's value as the result of that access. */
#define WARN_IF(result, message) \
    WM_I2CChip_Warn(result, "WM_Result_OK == result", message, kModule, __LINE__, __func__)

WM_Result EMC2103_ReadRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t* value)
{
    return WM_I2CChip_ReadRegister(hwMgr, &kChip, reg, value);
}

WM_Result EMC2103_WriteRegister(ZYM_HwMgr* hwMgr, uint8_t reg, uint8_t value)
{
    return WM_I2CChip_WriteRegister(hwMgr, &kChip, reg, value);
}

static int HasFan(const ZYM_HwMgr* hwMgr)
{
    return hwMgr->thermalController.noFan == 0;
}

/* The tachometer's edges and range make one count of the tachometer clock a speed. */
static uint32_t TachFactor(const ZYM_HwMgr* hwMgr)
{
    const ZYM_ExternalFanChip* chip = &hwMgr->externalFanChip;
    /* With edges 1 and range 1 this is (2 << 1) * 3932160 = 15728640. The largest fields, 3 and 3,
       give 32 * 3932160 = 125829120, which still fits 32 bits. */
    return ((chip->tachEdges + 1u) << chip->tachRange) * kTachClock;
}

/* Must run before the other fan calls, which use the values it stores. A failed read is answered
   with a default and a flag instead of an error, so start-up goes on and the chip keeps control of
   its fan. */
WM_Result TF_EMC2103_InitializeFanController(ZYM_HwMgr* hwMgr, void* input, void* output,
                                             void* scratch, WM_Result resultSoFar)
{
    ZYM_ExternalFanChip* chip = &hwMgr->externalFanChip;
    uint8_t value = 0;
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (EMC2103_ReadRegister(hwMgr, kLutConfiguration, &value) != WM_Result_OK) {
        WM_Warning("FALSE", "Failed to read LUT Config Register! Assuming default setting.",
                   kModule, __LINE__, __func__);
        chip->savedLutConfig = kLutDrivesFan;
        chip->lutConfigUnknown = 1;
    } else {
        chip->savedLutConfig = value;
    }
    if (EMC2103_ReadRegister(hwMgr, kFanConfiguration1, &value) != WM_Result_OK) {
        WM_Warning("FALSE", "Failed to read Fan Configuration Register! Assuming default setting.",
                   kModule, __LINE__, __func__);
        /* Either failed read sets the flag. Without the true tachometer scale a speed target could
           not be worked out reliably, so host control is given up here too. */
        chip->lutConfigUnknown = 1;
        value = kDefaultFanConfiguration;
    }
    /* Edges are bits 3 and 4, range is bits 5 and 6. The default 0x2B gives (0x2B >> 3) & 3 = 1
       and (0x2B >> 5) & 3 = 1. */
    chip->tachEdges = (uint8_t)((value >> 3) & 3u);
    chip->tachRange = (uint8_t)((value >> 5) & 3u);
    return WM_Result_OK;
}

WM_Result EMC2103_AutomaticFanCtrlOn(ZYM_HwMgr* hwMgr)
{
    const uint8_t saved = hwMgr->externalFanChip.savedLutConfig;
    uint8_t value = 0;
    WM_Result result;
    if (!HasFan(hwMgr)) {
        return WM_Result_NotImplemented;
    }
    /* With the flag set, EMC2103_AutomaticFanCtrlOff refuses before any write, so the look-up
       table setting was not changed there and the guessed value must not be written over it. */
    if (hwMgr->externalFanChip.lutConfigUnknown != 0) {
        return WM_Result_OK;
    }
    result = WARN_IF(EMC2103_ReadRegister(hwMgr, kLutConfiguration, &value),
                     "Failed to read LUT Config Register!");
    /* A failed read and a register that already holds the saved value both end here; in the second
       case the result is OK and the I2C write is spared. */
    if (result != WM_Result_OK || value == saved) {
        return result;
    }
    return WARN_IF(EMC2103_WriteRegister(hwMgr, kLutConfiguration, saved),
                   "Failed to write LUT Config Register!");
}

/* Takes the fan from the look-up table and picks the mode: non-zero rpmMode sets bit 7 of fan
   configuration 1 for tachometer targets, zero clears it for a fixed drive setting. Both registers
   are read before either is written, so a failed read leaves the chip unchanged. */
WM_Result EMC2103_AutomaticFanCtrlOff(ZYM_HwMgr* hwMgr, uint32_t rpmMode)
{
    uint8_t lut = 0;
    uint8_t configuration = 0;
    uint8_t wanted;
    WM_Result result;
    if (!HasFan(hwMgr) || hwMgr->externalFanChip.lutConfigUnknown != 0) {
        return WM_Result_NotImplemented;
    }
    result = WARN_IF(EMC2103_ReadRegister(hwMgr, kLutConfiguration, &lut),
                     "Failed to read LUT Config Register!");
    if (result == WM_Result_OK) {
        result = WARN_IF(EMC2103_ReadRegister(hwMgr, kFanConfiguration1, &configuration),
                         "Failed to read Fan Configuration 1 Register!");
    }
    if (result == WM_Result_OK && (lut & kLutDrivesFan) != 0) {
        result = WARN_IF(EMC2103_WriteRegister(hwMgr, kLutConfiguration,
                                               (uint8_t)(lut & ~kLutDrivesFan)),
                         "Failed to write LUT Config Register!");
    }
    if (result != WM_Result_OK) {
        return result;
    }
    wanted = (uint8_t)(rpmMode != 0 ? configuration | kRpmControl : configuration & ~kRpmControl);
    if (wanted == configuration) {
        return WM_Result_OK;
    }
    result = EMC2103_WriteRegister(hwMgr, kFanConfiguration1, wanted);
    if (result != WM_Result_OK) {
        /* The look-up table has already been switched off at this point, so the saved
           configuration is put back rather than leaving the fan in the wrong mode with nothing
           steering it. The result of this write is ignored; the caller gets the first failure. */
        EMC2103_WriteRegister(hwMgr, kLutConfiguration, hwMgr->externalFanChip.savedLutConfig);
        WM_Warning("WM_Result_OK == result", "Failed to write Fan Configuration 1 Register!",
                   kModule, __LINE__, __func__);
    }
    return result;
}

WM_Result EMC2103_GetFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    const uint32_t known = hwMgr->externalFanChip.lutConfigUnknown == 0;
    WM_FanAbilities abilities = {0, 0, 0};
    /* Writing is offered only when the start task read both registers, matching the refusal in
       EMC2103_AutomaticFanCtrlOff. */
    abilities.percentWrite = known;
    abilities.rpmRead = hwMgr->thermalController.tachPulsesPerRevolution != 0;
    abilities.rpmWrite = known;
    return WM_I2CChip_FanSpeedInfo(hwMgr, info, &abilities, kModule, __LINE__, __func__);
}

WM_Result EMC2103_GetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    uint8_t setting = 0;
    WM_Result result;
    if (!HasFan(hwMgr)) {
        return WM_Result_NotImplemented;
    }
    result = WARN_IF(EMC2103_ReadRegister(hwMgr, kFanSetting, &setting),
                     "Failed to read Fan Setting Register!");
    if (result == WM_Result_OK) {
        *percent = setting * 100u / 255;
    }
    return result;
}

WM_Result EMC2103_GetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t* rpm)
{
    uint8_t high = 0;
    uint8_t low = 0;
    uint32_t count;
    WM_Result result;
    if (!HasFan(hwMgr)) {
        return WM_Result_NotImplemented;
    }
    result = WARN_IF(EMC2103_ReadRegister(hwMgr, kTachReadingHigh, &high),
                     "Failed to read Fan Tach Register!");
    if (result == WM_Result_OK) {
        result = WARN_IF(EMC2103_ReadRegister(hwMgr, kTachReadingLow, &low),
                         "Failed to read Fan Tach Low Register!");
    }
    if (result != WM_Result_OK) {
        return result;
    }
    /* The count has 13 bits, the upper eight in the high register and the lower five in bits 3 to
       7 of the low one. High 0x51 and low 0xE8 give 81 * 32 + 29 = 2621, which at a factor of
       15728640 is 15728640 / 5242 = 3000 RPM. */
    count = high * 32u + (low >> 3);
    /* Zero would be the divisor below. */
    if (count == 0) {
        WM_AssertionFailed("0 != tachReading", "Tachometer reading is zero!", kModule, __LINE__,
                           __func__);
        return WM_Result_Failed;
    }
    *rpm = TachFactor(hwMgr) / (2 * count);
    return WM_Result_OK;
}

WM_Result EMC2103_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    WM_Result result;
    if (!HasFan(hwMgr)) {
        return WM_Result_NotImplemented;
    }
    /* Mode 0 clears the RPM control bit, so the chip follows the drive setting written next and
       not an earlier speed target. */
    result = WARN_IF(EMC2103_AutomaticFanCtrlOff(hwMgr, 0), "Failed to set static fan control!");
    if (result != WM_Result_OK) {
        return result;
    }
    percent = percent > 100 ? 100 : percent;
    /* Rounded up so that reading back, which rounds down, returns the same percentage: 50 gives
       12849 / 100 = 128, and 128 * 100 / 255 is 50 again. Plain division would store 127 and read
       back as 49. */
    return WARN_IF(EMC2103_WriteRegister(hwMgr, kFanSetting, (uint8_t)((percent * 255 + 99) / 100)),
                   "Failed to write Fan Setting Register!");
}

WM_Result EMC2103_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm)
{
    const ZYM_ThermalController* controller = &hwMgr->thermalController;
    uint32_t count;
    WM_Result high;
    WM_Result low;
    WM_Result result;
    if (!HasFan(hwMgr)) {
        return WM_Result_NotImplemented;
    }
    /* The maximum is applied last, so it wins if the two limits cross. A maximum of 0 therefore
       always ends in the refusal below, as does a request for 0 with a minimum of 0. */
    rpm = rpm < controller->fanMinRPM ? controller->fanMinRPM : rpm;
    rpm = rpm > controller->fanMaxRPM ? controller->fanMaxRPM : rpm;
    if (rpm == 0) {
        WM_AssertionFailed("(0 != fanSpeedRPM)", "No fan speed within the fan's RPM limits!",
                           kModule, __LINE__, __func__);
        return WM_Result_BadInput;
    }
    count = TachFactor(hwMgr) / (2 * rpm);
    /* The target registers hold 13 bits. At a factor of 15728640, a request for 600 RPM needs a
       count of 13107, which is held to 8191, about 960 RPM; slower targets cannot be expressed at
       that scale. */
    count = count > kLargestCount ? kLargestCount : count;
    result = WARN_IF(EMC2103_AutomaticFanCtrlOff(hwMgr, 1), "Failed to set static fan control!");
    if (result != WM_Result_OK) {
        return result;
    }
    /* The inverse of the reading's split: 2621 is written as 2621 >> 5 = 0x51 and (2621 << 3) &
       0xF8 = 0xE8. Both writes are attempted even if the first fails, and a failure of the high
       byte is the one reported. */
    high = EMC2103_WriteRegister(hwMgr, kTachTargetHigh, (uint8_t)(count >> 5));
    low = EMC2103_WriteRegister(hwMgr, kTachTargetLow, (uint8_t)((count << 3) & 0xF8u));
    if (high != WM_Result_OK) {
        return WARN_IF(high, "Failed to write Tach Target Register!");
    }
    return WM_I2CChip_Warn(low, "WM_Result_OK == result1", "Failed to write Tach Target Low Register!",
                           kModule, __LINE__, __func__);
}

WM_Result EMC2103_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr)
{
    return HasFan(hwMgr) ? EMC2103_AutomaticFanCtrlOn(hwMgr) : WM_Result_OK;
}

/* Start-up beside the internal controller. */

/* The internal controller the chip combines with on this family; null for none. */
static const ZYM_InternalThermalController* InternalController(const ZYM_HwMgr* hwMgr)
{
    const ZYM_ThermalDrivers* drivers = &ZYM_GetModules()->thermalDrivers;
    switch (hwMgr->chipFamily) {
    case ZYM_Family_Orlin:
    case ZYM_Family_OrlinB:
        return drivers->jostraInternal;
    case ZYM_Family_Quist:
        return drivers->farvaleInternal;
    case ZYM_Family_Gorvale:
        return drivers->gorvaleInternal;
    default:
        return NULL;
    }
}

static WM_Result StopWithInternal(ZYM_HwMgr* hwMgr)
{
    const ZYM_InternalThermalController* controller = InternalController(hwMgr);
    /* The fan goes back to the chip before the internal controller stops. A failure here is
       ignored, so it cannot keep that controller from being stopped. */
    EMC2103_ResetFanSpeedToDefault(hwMgr);
    return controller != NULL ? controller->stop(hwMgr) : WM_Result_Failed;
}

/* There is no temperature entry, because that slot is filled from the internal controller during
   start-up. */
static const ZYM_HwMgrFunctions kEMC2103Functions = {
    .stopThermalController = StopWithInternal,
    .getFanSpeedInfo = EMC2103_GetFanSpeedInfo,
    .getFanSpeedPercent = EMC2103_GetFanSpeedPercent,
    .getFanSpeedRPM = EMC2103_GetFanSpeedRPM,
    .setFanSpeedPercent = EMC2103_SetFanSpeedPercent,
    .setFanSpeedRPM = EMC2103_SetFanSpeedRPM,
    .resetFanSpeedToDefault = EMC2103_ResetFanSpeedToDefault,
    .uninitializeThermalController = ZYM_AnswerOK,
};

WM_Result WM_EMC2103_With_Internal_Thermal_Initialize(ZYM_HwMgr* hwMgr)
{
    const ZYM_InternalThermalController* controller = InternalController(hwMgr);
    WM_Result result;
    /* Checked before any table is built or slot changed, so an unsupported family leaves hwMgr as
       it was. */
    if (controller == NULL) {
        WM_AssertionFailed("FALSE",
                           "Unsupported combination of EMC2103 + Internal thermal controller. "
                           "Thermal protection has been disabled!",
                           kModule, __LINE__, __func__);
        return WM_Result_NotImplemented;
    }
    result = WM_I2CChip_BuildCombinedTables(hwMgr, TF_EMC2103_InitializeFanController, controller);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Stored ahead of the install, which relies on the install leaving a slot without a table
       entry untouched. */
    hwMgr->functions.getTemperature = controller->getTemperature;
    ZYM_InstallFunctions(hwMgr, &kEMC2103Functions);
    return WM_Result_OK;
}
