/*
 * Fills the hardware manager's slots for events, displays, low power and block gating, and
 * supplies tasks that run around a power state change. ZylGorvale_FillEventSlots installs the
 * function tables; the functions behind them read pins and registers, register interrupts or send
 * SMC messages, several of them only with a certain capability. The state change tasks take a
 * ZYM_PowerStatePair and act on the difference between its two states. The manager's private data
 * holds what must last between calls, such as the event sources, the stutter flag and the pending
 * PCIe notification, so calls that form a pair must run in order.
 */
#include "pravik/powerstate/gorvale/gorvale_events.h"

#include <stddef.h>

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/interrupt_records.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmdisplays.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "pravik/powerstate/common/wmpciespeed.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_qvx.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

static const char kModule[] = "gorvale_hwmgr";

/* Register indexes, each followed by the masks of its bits where it has any; the three pin masks
   after kGpioPins belong to that register. kGpioPin17 is used in all three pad registers before
   it. */
enum {
    kThermalControl = 0x1C0,
    kGpioAlertPolarity = 1u << 25,
    kGpioAlertConfiguration = 1u << 26,
    kGeneralPMControl = 0x1E0,
    kGlobalPowerManagement = 1u << 0,
    kStrapRegister = 0x50,
    kStrapGpioAlert = 1u << 18,
    kGpioPins = 0x5E9,
    kAcDcPin = 1u << 5,
    kThermalAlertPin = 1u << 17,
    kGpioAlertPin = 1u << 19,
    kGpioPadMask = 0x5E6,
    kGpioPad = 0x5E7,
    kGpioPadEnable = 0x5E8,
    kGpioPin17 = 1u << 17,
    kDisplayControllerIndex = 0x13F,
    kDisplayGap = 0x20A,
    kLevelArgument = 0x221,
    kMemoryStutter = 0xA35,
    kStutterOn = 1u << 9,
    kStutterSuspend = 0xD43,
    kStutterSuspendBit = 1u << 23,
    kPciePortIndexRegister = 0x0E,
    kPciePortLinkControl = 0xA4,
    /* Written straight to the message register by ZylGorvale_HaltSmc and ZylGorvale_ResumeSmc and
       not sent through Message. The three delays that follow are arguments of KIVO_Delay. */
    kHandHalt = 0x51,
    kHandResume = 0x52,
    kHaltDelay = 25000,
    kResumeDelay = 7000,
    kResumePoll = 1000,
    kShortVBlank = 450,
    /* Blocks 2 to 5, both ends included, are the ones ZylGorvale_UpdateClockGating acts on. */
    kFirstQvxBlock = 2,
    kLastQvxBlock = 5,
    kPowerGateAction = 1
};

/* Messages of the Gorvale SMC used here. */
enum {
    kUnmaskThermal = 0x16,
    kDcThrottling = 0x17,
    kLevelLimitLow = 0x18,
    kLevelLimitHigh = 0x19,
    kDisplayPresent = 0x5E,
    kThrottlePolicyOff = 0x96,
    kThrottlePolicyOn = 0x97,
    /* Works as a pair with GorvaleSmc_SetEnabledLevels in TF_ZylGorvale_SetEnabledLevels. */
    kLowestEnabledLevels = 0x83
};

static ZylGorvalePrivateData* Data(ZYM_HwMgr* hwMgr)
{
    return ZylGorvale_PrivateDataOf(hwMgr);
}

/* Reduces a masked bit to 0 or 1, so that bits at different positions can be compared with each
   other. */
static int Bit(uint32_t value, uint32_t mask)
{
    return (value & mask) != 0;
}

static WM_Result Message(ZYM_HwMgr* hwMgr, uint32_t message)
{
    return Gorvale_SendMessageResult(hwMgr, message);
}

/* Throttling event sources. */

static const ZYM_EventSourceRegisters kEventSourceRegisters = {kGeneralPMControl, kThermalControl,
                                                               NULL};

/* Every change of a throttling source in these functions goes through here, so that the one
   dpmEventSources record in the private data covers the slots and the thermal tasks alike. */
static WM_Result ChangeEventSource(ZYM_HwMgr* hwMgr, uint32_t bit, int on)
{
    return ZYM_ChangeDPMEventSourceIn(hwMgr, &kEventSourceRegisters, &Data(hwMgr)->dpmEventSources,
                                      bit, on, ZYM_CAP(0, 4));
}

WM_Result ZylGorvale_AddDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t bit)
{
    return ChangeEventSource(hwMgr, bit, 1);
}

WM_Result ZylGorvale_RemoveDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t bit)
{
    return ChangeEventSource(hwMgr, bit, 0);
}

/* Source 0 is the thermal one. A source 0 added through ZylGorvale_AddDPMEventSource is the same
   entry, and either removal takes it away. */
ZYLJOSTRA_TASK(TF_ZylGorvale_AddThermalEventSource)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ChangeEventSource(hwMgr, 0, 1);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_RemoveThermalEventSource)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ChangeEventSource(hwMgr, 0, 0);
}

/* Interrupts and signals. */

WM_Result ZylGorvale_RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                      const ZYM_InterruptCallback* callback)
{
    ZylGorvalePrivateData* data = Data(hwMgr);
    /* High and low temperature have a record each in the private data, and both are registered
       with the same callback. */
    return ZYM_RegisterTemperatureInterrupts(hwMgr, &data->highTemperatureInterrupt,
                                             &data->lowTemperatureInterrupt, callback);
}

WM_Result ZylGorvale_UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr)
{
    return ZylJostra_UnregisterInternalThermalInterrupt(hwMgr);
}

/* An external controller's thermal event; with capability 1:26 the caller hears at once. */
WM_Result ZylGorvale_RegisterThermalInterrupt(ZYM_HwMgr* hwMgr,
                                              const ZYM_InterruptCallback* callback)
{
    return ZYM_RegisterExternalThermalRecord(hwMgr, &Data(hwMgr)->externalThermalInterrupt,
                                             callback, ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 26)));
}

WM_Result ZylGorvale_IsHardwareDCActive(ZYM_HwMgr* hwMgr)
{
    /* Capability 3:26 tells the polarity of the pin: with it a high level means DC, without it a
       low one. The answer is a plain 1 or 0 in a WM_Result and no success code. */
    const int high = Bit(ZYM_ReadRegister(hwMgr, kGpioPins), kAcDcPin);
    return (WM_Result)(ZYM_IsCapSet(hwMgr, ZYM_CAP(3, 26)) ? high : !high);
}

WM_Result ZylGorvale_SetHardwareDCThrottling(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    /* Only flag 0 sends the message. Any other flag changes nothing and still returns OK. */
    return flag == 0 ? Message(hwMgr, kDcThrottling) : WM_Result_OK;
}

WM_Result ZylGorvale_IsGPIOAlertActive(ZYM_HwMgr* hwMgr)
{
    /* Active when the pin level equals the polarity bit: polarity 1 with a high pin or polarity 0
       with a low pin gives 1, a mixed pair gives 0. */
    return (WM_Result)(Bit(ZYM_ReadRegister(hwMgr, kThermalControl), kGpioAlertPolarity) ==
                       Bit(ZYM_ReadRegister(hwMgr, kGpioPins), kGpioAlertPin));
}

/* Interrupt source numbers. Registration and removal must name the same one, so both take it from
   here. */
#define kGpioSource 0x80000020u
#define kGpioAlertSource 0xFF00004Eu

/* The GPIO-alert pin is configured as the strap says. */
static int GpioAlertConfigured(ZYM_HwMgr* hwMgr)
{
    /* Equality is what counts: both bits clear passes just as both bits set does. */
    return Bit(ZYM_ReadRegister(hwMgr, kThermalControl), kGpioAlertConfiguration) ==
           Bit(ZYM_ReadRegister(hwMgr, kStrapRegister), kStrapGpioAlert);
}

WM_Result ZylGorvale_RegisterGPIOInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                           void* context)
{
    return ZYM_RegisterClientInterrupt(hwMgr, &ZylGorvale_PrivateDataOf(hwMgr)->gpioInterrupt,
                                       kGpioSource, 1, callback, context);
}

WM_Result ZylGorvale_UnregisterGPIOInterrupt(ZYM_HwMgr* hwMgr)
{
    return KIVO_UnregisterInterrupt(hwMgr->pKIVO, kGpioSource);
}

WM_Result ZylGorvale_RegisterGPIOAlertInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                                void* context)
{
    /* A pin set up otherwise is no error. The caller gets OK although no interrupt was registered. */
    if (!GpioAlertConfigured(hwMgr)) {
        return WM_Result_OK;
    }
    return ZYM_RegisterClientInterrupt(hwMgr, &ZylGorvale_PrivateDataOf(hwMgr)->gpioAlertInterrupt,
                                       kGpioAlertSource, 0, callback, context);
}

WM_Result ZylGorvale_UnregisterGPIOAlertInterrupt(ZYM_HwMgr* hwMgr)
{
    /* Repeats the test made at registration. If the configuration bit changes between the two
       calls, a registered interrupt is not removed here, so it has to stay the same in between. */
    if (!GpioAlertConfigured(hwMgr)) {
        return WM_Result_OK;
    }
    return KIVO_UnregisterInterrupt(hwMgr->pKIVO, kGpioAlertSource);
}

WM_Result ZylGorvale_IsThermalAlertActive(ZYM_HwMgr* hwMgr)
{
    /* Without the external controller's capability the pin is not read and the answer is 0, not
       active. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 26))) {
        return 0;
    }
    /* The pin is active low: a low level gives 1. */
    return (WM_Result)!Bit(ZYM_ReadRegister(hwMgr, kGpioPins), kThermalAlertPin);
}

WM_Result ZylGorvale_SetAlertThrottling(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    /* As with DC throttling, only flag 0 reaches the SMC; other values return OK without a
       message. */
    return flag == 0 ? Message(hwMgr, kUnmaskThermal) : WM_Result_OK;
}

WM_Result ZylGorvale_SetThermalThrottlingPolicy(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6))) {
        return WM_Result_OK;
    }
    /* Flag 0 selects message 0x96 and any other flag 0x97, so unlike the two throttling calls
       above this one sends in both cases. */
    return Message(hwMgr, flag == 0 ? kThrottlePolicyOff : kThrottlePolicyOn);
}

/* The SMC by hand: the message register written directly. */

WM_Result ZylGorvale_HaltSmc(ZYM_HwMgr* hwMgr)
{
    /* No response is read; the fixed delay is all that gives the SMC time to stop, and the result
       is OK in any case. */
    ZYM_WriteRegister(hwMgr, GorvaleSmc_MessageRegister, kHandHalt);
    KIVO_Delay(hwMgr->pKIVO, kHaltDelay);
    return WM_Result_OK;
}

WM_Result ZylGorvale_ResumeSmc(ZYM_HwMgr* hwMgr)
{
    uint32_t polls;
    ZYM_WriteRegister(hwMgr, GorvaleSmc_MessageRegister, kHandResume);
    /* The wait comes before the first poll. With the delay of 1000 after each failed poll, a call
       that fails has waited 7000 + 1000 x ZylGorvale_ResumePolls in the units of KIVO_Delay. */
    KIVO_Delay(hwMgr->pKIVO, kResumeDelay);
    for (polls = 0; polls < ZylGorvale_ResumePolls; ++polls) {
        /* 1 is the answer waited for; any other response, an error included, is polled again until
           the count runs out. */
        if (ZYM_ReadRegister(hwMgr, GorvaleSmc_ResponseRegister) == 1) {
            return WM_Result_OK;
        }
        KIVO_Delay(hwMgr->pKIVO, kResumePoll);
    }
    WM_REPORT("(1 == response)", "The SMC did not resume.");
    return WM_Result_Failed;
}

WM_Result ZylGorvale_SetPerformanceLevelLimit(ZYM_HwMgr* hwMgr, uint32_t which, uint32_t flag)
{
    /* Flags 0 and 1 are both accepted and lead to the same steps; a larger one is refused before
       the hardware is touched. */
    if (flag > 1) {
        return WM_Result_Failed;
    }
    /* The global power management bit is cleared before which is looked at, so a which other than
       1 or 2 has this effect too, although it returns NotImplemented. The bit is not set again
       here. */
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, kGlobalPowerManagement, 0);
    if (which == 1 || which == 2) {
        return Message(hwMgr, which == 1 ? kLevelLimitLow : kLevelLimitHigh);
    }
    return WM_Result_NotImplemented;
}

/* Displays. */

WM_Result ZylGorvale_GetMaximumDisplays(ZYM_HwMgr* hwMgr, uint32_t* count)
{
    /* The tests run upwards and the first match wins, so the revision constants must ascend. A
       revision equal to a constant belongs to the range that starts there:
       ZylGorvale_RevisionOstrel itself gives 9. */
    const uint32_t revision = hwMgr->hwRevision;
    *count = revision < ZylGorvale_RevisionLumet    ? 8
             : revision < ZylGorvale_RevisionOstrel ? 10
             : revision < ZylGorvale_RevisionQuarn  ? 9
                                                    : 11;
    return WM_Result_OK;
}

WM_Result ZylGorvale_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* tooShort)
{
    *tooShort = Data(hwMgr)->isGddr5 && hwMgr->pKIVO->vblankTime < kShortVBlank;
    return WM_Result_OK;
}

/* 1 when the SMC's view of the displays must be refreshed: the count crossed three, the self-
 * refresh engine clock crossed 1350, or the CRTC or its scan-line divisor changed. */
WM_Result ZylGorvale_HasDisplayConfigurationChanged(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = Data(hwMgr);
    /* The count is passed by address, while the clock, the CRTC index and the divisor are passed
       as copies of the cached values. */
    return ZYM_HasDisplayConfigurationChanged(hwMgr, &data->activeDisplayCount,
                                              data->minSclkInSelfRefresh, data->cachedCrtcIndex,
                                              data->cachedScanlineDivisor);
}

/* Memory stutter is suspended in low-power mode and comes back after it. */

static void SetStutterSuspended(ZYM_HwMgr* hwMgr, int suspended)
{
    /* Revisions before ZylGorvale_RevisionOstrel skip the suspend register; for them the stutter
       bit alone is switched. */
    if (hwMgr->hwRevision >= ZylGorvale_RevisionOstrel) {
        ZYM_ChangeRegisterBits(hwMgr, kStutterSuspend, kStutterSuspendBit,
                               suspended ? kStutterSuspendBit : 0);
    }
}

WM_Result ZylGorvale_EnableLowPowerMode(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = Data(hwMgr);
    /* Only stutter that is really on is suspended and remembered. A second call finds the bit
       already clear and leaves the flag set, so the later restore still happens. */
    if (data->stutterModeThreshold != 0 &&
        Bit(ZYM_ReadRegister(hwMgr, kMemoryStutter), kStutterOn)) {
        data->stutterSuspended = 1;
        /* The suspend bit is set before stutter goes off, and ZylGorvale_DisableLowPowerMode
           clears it before stutter comes back on. */
        SetStutterSuspended(hwMgr, 1);
        ZYM_ChangeRegisterBits(hwMgr, kMemoryStutter, kStutterOn, 0);
    }
    return WM_Result_OK;
}

WM_Result ZylGorvale_DisableLowPowerMode(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = Data(hwMgr);
    /* The flag makes this the exact counterpart of ZylGorvale_EnableLowPowerMode: stutter that was
       off before low power mode is not turned on here, and a second call does nothing. */
    if (data->stutterSuspended) {
        SetStutterSuspended(hwMgr, 0);
        ZYM_ChangeRegisterBits(hwMgr, kMemoryStutter, 0, kStutterOn);
        data->stutterSuspended = 0;
    }
    return WM_Result_OK;
}

WM_Result ZylGorvale_WriteSoftRegister252(ZYM_HwMgr* hwMgr)
{
    ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_252, 1);
    return WM_Result_OK;
}

/* Read, modify and write through the host: other bits of the register are kept, and bits can be
   set but not cleared this way. */
static void SetHostBit(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t mask)
{
    KIVO_WriteRegister(hwMgr->pKIVO, index, KIVO_ReadRegister(hwMgr->pKIVO, index) | mask);
}

WM_Result ZylGorvale_SetGPIOPin17(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    SetHostBit(hwMgr, kGpioPadMask, kGpioPin17);
    SetHostBit(hwMgr, kGpioPadEnable, kGpioPin17);
    /* With flag 0 the pad bit is not written and keeps the value it had; the mask and enable bits
       are set for either flag. */
    if (flag != 0) {
        SetHostBit(hwMgr, kGpioPad, kGpioPin17);
    }
    return WM_Result_OK;
}

/* The QVX and QVN blocks. */

WM_Result ZylGorvale_PowerGateQVX(ZYM_HwMgr* hwMgr, uint32_t unused)
{
    (void)unused;
    /* The last argument is 0 for down and 1 for up. A chip without capability 2:25 returns OK and
       the block keeps its power. */
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 25)) ? KIVO_PowerUpDownQVX(hwMgr->pKIVO, 0)
                                               : WM_Result_OK;
}

WM_Result ZylGorvale_UpdateClockGating(ZYM_HwMgr* hwMgr, uint32_t block, uint32_t action)
{
    /* Other blocks are accepted and ignored, so the caller need not know which ones can be gated. */
    if (block < kFirstQvxBlock || block > kLastQvxBlock) {
        return WM_Result_OK;
    }
    if (action == kPowerGateAction) {
        return ZylGorvale_PowerGateQVX(hwMgr, 0);
    }
    /* Any action but kPowerGateAction powers the block up, not just one particular value. */
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 25)) ? KIVO_PowerUpDownQVX(hwMgr->pKIVO, 1)
                                               : WM_Result_OK;
}

WM_Result ZylGorvale_PowerGateQVN(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    /* The sense is turned round: gate asks for power off while the host call takes 1 for on, so
       gate 1 passes 0 and gate 0 passes 1. */
    return KIVO_PowerUpDownQVN(hwMgr->pKIVO, gate == 0);
}

/* Powers the block up without the test of capability 2:25 that ZylGorvale_UpdateClockGating makes. */
ZYLJOSTRA_TASK(TF_ZylGorvale_PowerUpQVX)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return KIVO_PowerUpDownQVX(hwMgr->pKIVO, 1);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_PowerUpQVN)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return KIVO_PowerUpDownQVN(hwMgr->pKIVO, 1);
}

/* Registration uses this back end's own functions, while both removals are the shared Jostra ones. */
static const ZYM_ThermalInterruptSlots kThermalSlots = {
    ZylGorvale_RegisterInternalThermalInterrupt, ZylJostra_UnregisterInternalThermalInterrupt,
    ZylGorvale_RegisterThermalInterrupt, ZylJostra_UnregisterExternalThermalInterrupt};

/* Slots not named here are NULL in the table, as C leaves the remaining members of an initializer
   zero. */
static const ZYM_HwMgrFunctions kEventFunctions = {
    .addDPMEventSource = ZylGorvale_AddDPMEventSource,
    .removeDPMEventSource = ZylGorvale_RemoveDPMEventSource,
    .isGPIOAlertActive = ZylGorvale_IsGPIOAlertActive,
    .registerGPIOInterrupt = ZylGorvale_RegisterGPIOInterrupt,
    .unregisterGPIOInterrupt = ZylGorvale_UnregisterGPIOInterrupt,
    .registerGPIOAlertInterrupt = ZylGorvale_RegisterGPIOAlertInterrupt,
    .unregisterGPIOAlertInterrupt = ZylGorvale_UnregisterGPIOAlertInterrupt,
    .isThermalAlertActive = ZylGorvale_IsThermalAlertActive,
    .setAlertThrottling = ZylGorvale_SetAlertThrottling,
    .setThermalThrottlingPolicy = ZylGorvale_SetThermalThrottlingPolicy,
    .haltSmc = ZylGorvale_HaltSmc,
    .resumeSmc = ZylGorvale_ResumeSmc,
    .setPerformanceLevelLimit = ZylGorvale_SetPerformanceLevelLimit,
    .getMaximumDisplays = ZylGorvale_GetMaximumDisplays,
    .checkVBlankTime = ZylGorvale_CheckVBlankTime,
    .isDisplayConfigurationChanged = ZylGorvale_HasDisplayConfigurationChanged,
    .enableLowPowerMode = ZylGorvale_EnableLowPowerMode,
    .disableLowPowerMode = ZylGorvale_DisableLowPowerMode,
    .spareSlotF = ZylGorvale_WriteSoftRegister252,
    .spareSlotG = ZylGorvale_SetGPIOPin17,
    .updateClockGating = ZylGorvale_UpdateClockGating,
    .updatePowerGating = ZYM_AnswerOKToTwoValues,
    .powerGateQVX = ZylGorvale_PowerGateQVX,
    .powerGateQVN = ZylGorvale_PowerGateQVN,
};

/* Held apart from kEventFunctions because these two slots are filled only with capability 0:24. */
static const ZYM_HwMgrFunctions kHardwareDCFunctions = {
    .isHardwareDCActive = ZylGorvale_IsHardwareDCActive,
    .setHardwareDCThrottling = ZylGorvale_SetHardwareDCThrottling,
};

void ZylGorvale_FillEventSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_InstallFunctions(hwMgr, &kEventFunctions);
    ZYM_FillThermalInterruptSlots(hwMgr, WM_ThermalController_Gorvale, &kThermalSlots);
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 24))) {
        ZYM_InstallFunctions(hwMgr, &kHardwareDCFunctions);
    }
}

/* PCIe generation requests around a state change: a higher generation is asked for before,
 * a lower one after. */

static void CheckMagic(const ZylGorvalePowerState* state)
{
    /* A mismatch is reported but does not stop the caller, which goes on to use the state. */
    if (state->magic != ZylGorvale_Magic) {
        WM_REPORT("(ZylGorvale_Magic == pPowerState->magic)", "Invalid Powerstate Type!");
    }
}

static uint32_t HighestPcieGen(const ZylGorvalePowerState* state)
{
    uint32_t highest = 0;
    uint32_t i;
    /* Bounded by the array size as well as by the count, so a count that is too large does not
       read past the levels. A state without levels gives 0. */
    for (i = 0; i < state->performanceLevelCount && i < GORVALE_MAX_HARDWARE_POWERLEVELS; ++i) {
        if (state->performanceLevels[i].pcieGen > highest) {
            highest = state->performanceLevels[i].pcieGen;
        }
    }
    return highest;
}

static uint32_t LinkGen(ZYM_HwMgr* hwMgr)
{
    /* The generation sits in bits 13 and 14, so the result is 0 to 3: a register value of 0x4000
       gives 2. */
    return (ZYM_ReadIndirectRegister(hwMgr, kPciePortIndexRegister, kPciePortLinkControl) >> 13) &
           3u;
}

/* Gives the shared PCIe speed code this back end's way to read the current generation. */
static const WM_PcieSpeedLink kLink = {kModule, LinkGen, 0};

static const ZylGorvalePowerState* NewStateOf(const ZYM_PowerStatePair* pair)
{
    const ZylGorvalePowerState* state = ZylGorvale_ConstStateOf(pair->newState);
    CheckMagic(state);
    return state;
}

static const ZylGorvalePowerState* CurrentStateOf(const ZYM_PowerStatePair* pair)
{
    const ZylGorvalePowerState* state = ZylGorvale_ConstStateOf(pair->currentState);
    CheckMagic(state);
    return state;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_RequestLinkSpeedChangeBeforeStateChange)
{
    ZylGorvalePrivateData* data = Data(hwMgr);
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    uint32_t target;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    target = HighestPcieGen(NewStateOf(pair));
    /* The two fields passed by address carry the outcome to the later steps.
       TF_ZylGorvale_NotifyLinkSpeedChangeAfterStateChange reads pcieNotifyRequired, so this task
       has to run first in every state change. */
    WM_RequestPcieSpeedBeforeChange(hwMgr, &kLink, target, HighestPcieGen(CurrentStateOf(pair)),
                                    &data->forcedPcieGen, &data->pcieNotifyRequired);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_NotifyLinkSpeedChangeAfterStateChange)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    uint32_t target;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    /* Called for its magic check alone; the state it returns is not needed. */
    CurrentStateOf(pair);
    target = HighestPcieGen(NewStateOf(pair));
    /* Set by the request made before the change; without it there is nothing to tell and the task
       just returns OK. */
    if (Data(hwMgr)->pcieNotifyRequired) {
        WM_NotifyPcieSpeedAfterChange(hwMgr, &kLink, target);
    }
    return WM_Result_OK;
}

/* Video clocks change before the engine clock goes down and after it goes up. */
static WM_Result SetQvxClocks(ZYM_HwMgr* hwMgr, const void* input, int before)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    const ZylGorvalePowerState* current;
    const ZylGorvalePowerState* next;
    ZYM_QvxChange change;
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    current = CurrentStateOf(pair);
    next = NewStateOf(pair);
    change.currentClocks.VCLK = current->QvxClocks.VCLK;
    change.currentClocks.DCLK = current->QvxClocks.DCLK;
    change.newClocks.VCLK = next->QvxClocks.VCLK;
    change.newClocks.DCLK = next->QvxClocks.DCLK;
    /* The first performance level stands for the whole state when the engine clocks are compared,
       so level 0 must be filled in both states. */
    change.currentEngineClock = current->performanceLevels[0].engineClock;
    change.newEngineClock = next->performanceLevels[0].engineClock;
    /* Both tasks hand over the same change and differ only in before. Which of the two calls acts
       is decided in ZYM_ChangeQvxClocks, so both tasks must be in the sequence, one on each side
       of the engine clock step. */
    return ZYM_ChangeQvxClocks(hwMgr, &change, before);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_SetQVXClocksBeforeSetEngClock)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return SetQvxClocks(hwMgr, input, 1);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_SetQVXClocksAfterSetEngClock)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return SetQvxClocks(hwMgr, input, 0);
}

/* A new lane count is set and the width the link then has goes to the SMC. */
ZYLJOSTRA_TASK(TF_ZylGorvale_SetPCIeLaneWidth)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    uint32_t lanes;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    lanes = NewStateOf(pair)->pcieLanes;
    /* An equal lane count returns early, so neither the link nor the soft register is written. */
    if (lanes == CurrentStateOf(pair)->pcieLanes) {
        return WM_Result_OK;
    }
    WM_Pindle_SetPCIeLaneWidth(hwMgr, lanes);
    /* The width is read back and not taken from lanes, so the SMC learns what the link really has.
       This must come after the lane change. */
    ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_PcieLaneWidth,
                                 WM_Halvo_GetPCIeLaneWidth(hwMgr));
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_SetQVNClocks)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    const ZylGorvaleQvnClocks* next;
    const ZylGorvaleQvnClocks* current;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    current = &CurrentStateOf(pair)->QvnClocks;
    next = &NewStateOf(pair)->QvnClocks;
    /* A 0 in either new clock leaves the block's clocks as they are. Otherwise a difference in one
       clock is enough to program both. */
    if (next->EVCLK == 0 || next->ECCLK == 0 ||
        (next->EVCLK == current->EVCLK && next->ECCLK == current->ECCLK)) {
        return WM_Result_OK;
    }
    return KIVO_SetupQvnClocks(hwMgr->pKIVO, next->EVCLK, next->ECCLK);
}

/* Display gap: bits 2-3 for at most one display, bits 0-1 for none. */
ZYLJOSTRA_TASK(TF_ZylGorvale_ProgramDisplayGap)
{
    uint32_t displays = 0;
    /* The index is the low three bits, 0 to 7. It is read here to check further down that it still
       names an active controller. */
    uint32_t controller = ZYM_ReadRegister(hwMgr, kDisplayControllerIndex) & 7u;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    /* No display gives 0xF, one gives 0xC and two or more give 0; the other bits of the register
       are kept. */
    ZYM_WriteRegisterField(hwMgr, kDisplayGap, 0xFu,
                           displays == 0   ? 0xFu
                           : displays == 1 ? 0xCu
                                           : 0);
    /* An index that points to an inactive controller is moved to an active one. Without displays
       there is none to choose, so the index stays. */
    if (displays > 0 && !KIVO_IsControllerIndexActive(hwMgr->pKIVO, controller)) {
        KIVO_GetActiveControllerIndex(hwMgr->pKIVO, &controller);
        ZYM_WriteRegisterField(hwMgr, kDisplayControllerIndex, 7u, controller);
    }
    /* The result of the message is dropped, and the task returns OK even if the SMC refuses it. */
    Message(hwMgr, displays > 0 ? kDisplayPresent : GorvaleSmc_NoDisplay);
    return WM_Result_OK;
}

/* Enabled levels through 0x221 and messages 0x82 (from the top) and 0x83 (from the bottom). */
static WM_Result LevelMessage(ZYM_HwMgr* hwMgr, uint32_t argument, uint32_t message)
{
    /* The argument register must be written before the message, since the message carries no
       argument of its own. */
    ZYM_WriteRegister(hwMgr, kLevelArgument, argument);
    return Message(hwMgr, message);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_SetEnabledLevels)
{
    const uint32_t levels = hwMgr->platformDescriptor.hardwareActivityPerformanceLevels;
    uint32_t n;
    WM_Result result;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (input == NULL) {
        return WM_Result_BadInput;
    }
    n = *(const uint32_t*)input;
    /* Below the hardware activity levels the top is limited, otherwise the bottom. In both
       branches the opposite limit is first set to 0, so that one from an earlier call does not
       stay in force beside the new one. */
    if (n < levels) {
        result = LevelMessage(hwMgr, 0, kLowestEnabledLevels);
        return result != WM_Result_OK
                   ? result
                   : LevelMessage(hwMgr, n == 0 ? 0 : Data(hwMgr)->lastLevelCount - n,
                                  GorvaleSmc_SetEnabledLevels);
    }
    /* With 2 hardware activity levels and n = 3 the bottom argument is 3 - 2 + 1 = 2; n equal to
       levels gives 1. If this first message fails, its result is returned and the second is not
       sent. */
    result = LevelMessage(hwMgr, 0, GorvaleSmc_SetEnabledLevels);
    return result != WM_Result_OK ? result
                                  : LevelMessage(hwMgr, n - levels + 1, kLowestEnabledLevels);
}
