/*
 * Builds and tears down the Farvale back end of the hardware manager and holds the tasks, task
 * tables and function slots it works through. ZylFarvale_Initialize allocates the private record,
 * reads defaults and registry keys into it, builds the runtime tables from the master tables, then
 * fills the slots. From then on control arrives either through a slot or through a table whose
 * tasks run in the listed order. Settings made at start-up travel to the tasks in the private
 * record and as capability bits. ZylFarvale_UnInitialize releases everything and also serves as
 * the clean-up of a failed start.
 */
#include "pravik/powerstate/farvale/farvale_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/ambrel/ambrel_hwmgr.h"
#include "pravik/powerstate/common/backend_lifecycle.h"
#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/slot_plan.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/voltage_control.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmmastertables.h"
#include "pravik/powerstate/common/wmpciebus.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_dramtiming.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/farvale/farvale_cacleakage.h"
#include "pravik/powerstate/farvale/farvale_clockgating.h"
#include "pravik/powerstate/farvale/farvale_dynamicstate.h"
#include "pravik/powerstate/farvale/farvale_mc.h"
#include "pravik/powerstate/farvale/farvale_thermal.h"
#include "pravik/powerstate/jostra/jostra_clockgating.h"
#include "pravik/powerstate/jostra/jostra_dynamicpm.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

static const char kModule[] = "farvale_hwmgr";

/* Bit constants follow the register they belong to: kDPMOn and kDynamicPCIeGen2 are bits of 0x18F,
   kDynamicClockGating and kClockGatingReset of 0x191, kSequencerRunning of 0xA32. */
enum {
    kAllocationFailed = 9,
    kABMBlockSize = 40,
    kLevels = 3,
    kMaximumDisplays = 5,
    kVBlankNeeded = 450,
    kInternalThermalController = 15,
    kInternalThermalController141 = 141,
    kDeviceWithHighThresholds = 0x6707,
    kArgumentRegister = 0x207,
    kGeneralPMControl = 0x18F,
    kDPMOn = 1u << 0,
    kDynamicPCIeGen2 = 1u << 4,
    kSclkPMControl = 0x191,
    kDynamicClockGating = 1u << 7,
    kClockGatingReset = 1u << 8,
    kDisplayGap = 0x1C5,
    kCgcgDummyRead = 0x263E,
    kSmcStopWait = 0x1ACA,
    kSaved214 = 0x214,
    kMemoryType = 0xA80,
    kGDDR5 = 5,
    kSequencerControl = 0xA32,
    kSequencerRunning = 1u << 0,
    kPciePortIndexRegister = 0xE,
    kPciePortLinkControl = 0xA4,
    kLinkGen2Either = (1u << 23) | (1u << 24),
    kPcieControl = 0x1FD,
    kHardwareDCPins = 0x5E9,
    kHardwareDCPin = 1u << 5,
    kMessageHalt = 81,
    kMessageResume = 82,
    kMessageSwitchToSw = 65,
    kMessageSetLevels = 130,
    kMessageRestrictLevels = 131,
    kMessageHardwareDC = 23,
    kHaltDelay = 25000,
    kResumeDelay = 7000,
    kResumePollInterval = 1000,
    kResumePolls = 3000,
    kResponseShift = 8,
    kResponseMask = 0xFF,
    kBootInfoTable = 4
};

ZylFarvalePrivateData* ZylFarvale_PrivateDataOf(ZYM_HwMgr* hwMgr)
{
    /* Usable only once AllocateRecords has succeeded; nothing here checks for a missing record. */
    return (ZylFarvalePrivateData*)hwMgr->pBackEndPrivateData;
}

/* Keys. */

#define FIELD(name) offsetof(ZylFarvalePrivateData, name)

static void ReadSamplingKeys(ZYM_HwMgr* hwMgr)
{
    /* Each row joins a key, its default and the byte offset of the field it fills, so one call can
       read them all. A new setting needs only a row and a field of the same width as the others. */
    static const ZYM_KeyDefault kKeys[] = {
        {"WM_ActivitySamplingInterval", 1000, FIELD(jostra.activitySamplingInterval)},
        {"WM_HighSamplingInterval", 400000, FIELD(jostra.highSamplingInterval)},
        {"WM_HalvoRaisingLowPercentage", 10, FIELD(jostra.raisingLowPercent)},
        {"WM_HalvoRaisingMediumPercentage", 25, FIELD(jostra.raisingMediumPercent)},
        {"WM_HalvoLoweringHighPercentage", 25, FIELD(jostra.loweringHighPercent)},
        {"WM_HalvoLoweringMediumPercentage", 10, FIELD(jostra.loweringMediumPercent)},
        {"WM_HalvoTrendDetection", 0, FIELD(jostra.trendDetection)},
        {"WM_HalvoVotingRightsClients", 0xC00033, FIELD(jostra.votingRightsClients)},
        {"WM_HalvoThermalProtectCounter", 512, FIELD(jostra.thermalProtectCounter)},
        {"WM_HalvoStaticScreenThresholdUnit", 0, FIELD(jostra.staticScreenThresholdUnit)},
        {"WM_HalvoStaticScreenThreshold", 200, FIELD(jostra.staticScreenThreshold)},
        {"WM_HalvoGfxIdleThreshold", 512, FIELD(jostra.gfxIdleThreshold)},
        {"WM_HalvoFreqChangeTimeoutUnit", 0, FIELD(jostra.frequencyChangeTimeoutUnit)},
        {"WM_HalvoFreqChangeTimeout", 1024, FIELD(jostra.frequencyChangeTimeout)},
        {"WM_HalvoMPLLLockTime", 100, FIELD(jostra.mpllLockTime)},
        {"WM_HalvoMPLLResetTime", 150, FIELD(jostra.mpllResetTime)},
        {"WM_HalvoActivityHysteresis", 5, FIELD(jostra.activityHysteresis)},
    };
    ZYM_DpmRecord* jostra = &ZylFarvale_PrivateDataOf(hwMgr)->jostra;
    ZYM_ReadKeyTable(hwMgr, ZylFarvale_PrivateDataOf(hwMgr), kKeys, WM_COUNT(kKeys));
    /* The trend coefficients are arrays, which a row of the table cannot describe, so they are
       read by name prefix. */
    ZYM_ReadTrendCoefficients(hwMgr, "WM_HalvoUpTrendCoef", jostra->upTrendCoefficients);
    ZYM_ReadTrendCoefficients(hwMgr, "WM_HalvoDownTrendCoef", jostra->downTrendCoefficients);
}

static void ReadMemoryThresholdKeys(ZYM_HwMgr* hwMgr)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    /* Chip 0x6707 switches memory modes at a higher clock than the rest; the value is the default
       for both the strobe and the EDC threshold. */
    const uint32_t threshold = hwMgr->chipId == kDeviceWithHighThresholds ? 55000 : 40000;
    data->mclkStrobeModeThreshold = ZYM_ReadKey(hwMgr, "WM_MCLKStrobeModeThreshold", threshold);
    /* The default is the strobe threshold as just read, not the built-in one: a strobe key of
       50000 alone moves this to 50000 too. The EDC write threshold follows the EDC threshold in
       the same way, so the order of the reads matters. */
    data->mclkRttModeThreshold =
        ZYM_ReadKey(hwMgr, "WM_MCLKRttModeThreshold", data->mclkStrobeModeThreshold);
    data->mclkStutterModeThreshold = ZYM_ReadKey(hwMgr, "WM_MCLKStutterModeThreshold", 0);
    data->mclkEdcEnableThreshold = ZYM_ReadKey(hwMgr, "WM_MCLKEDCEnableThreshold", threshold);
    data->mclkEdcWriteEnableThreshold =
        ZYM_ReadKey(hwMgr, "WM_MCLKEDCWREnableThreshold", data->mclkEdcEnableThreshold);
}

static void ReadFeatureKeys(ZYM_HwMgr* hwMgr)
{
    ZYM_ReadKey(hwMgr, "WM_ABMFeatureEnable", 1);
    ZYM_ClearCap(hwMgr, ZYM_CAP(1, 17));
    ZYM_ReadMemoryTransitionKeys(hwMgr);
    /* Works one way only: a zero key clears 1:24, while a nonzero key leaves the capability as it
       was found. The next key likewise only ever sets 2:1. */
    if (ZYM_ReadKey(hwMgr, "WM_DisableDCODT", 0) == 0) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(1, 24));
    }
    if (ZYM_ReadKey(hwMgr, "WM_MCLSDisable", 0) != 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 1));
    }
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 21));
}

/* The private record must exist and hwMgr->chipId be set before this, since both thresholds and
   CAC weights are chosen by chip. */
void ZylFarvale_InitializeDefaults(ZYM_HwMgr* hwMgr)
{
    ReadSamplingKeys(hwMgr);
    ReadMemoryThresholdKeys(hwMgr);
    ReadFeatureKeys(hwMgr);
    ZylFarvale_InitializeDPM2Defaults(hwMgr);
}

/* DPM2 defaults. */

static void SetCapTo(ZYM_HwMgr* hwMgr, uint32_t cap, int on)
{
    /* Writes the capability either way, so a value left from earlier does not outlive the key. */
    if (on) {
        ZYM_SetCap(hwMgr, cap);
    } else {
        ZYM_ClearCap(hwMgr, cap);
    }
}

static void ReadPowerContainmentKeys(ZYM_HwMgr* hwMgr, const ZylFarvaleCacWeights* weights)
{
    /* The default comes from the weight set: a nonzero word means containment is on unless the key
       turns it off. */
    const uint32_t disabledDefault = weights->words[ZylFarvale_CacPowerContainmentWord] == 0;
    if (ZYM_ReadKey(hwMgr, "WM_DisablePowerContainment", disabledDefault) == 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 12));
        /* CAC and SQ ramping depend on containment, so their keys are read only when it is
           enabled; otherwise all three capabilities are cleared together. */
        SetCapTo(hwMgr, ZYM_CAP(2, 14), ZYM_ReadKey(hwMgr, "WM_DisableCAC", 0) == 0);
        SetCapTo(hwMgr, ZYM_CAP(2, 13), ZYM_ReadKey(hwMgr, "WM_DisableSQRamping", 0) == 0);
    } else {
        ZYM_ClearCap(hwMgr, ZYM_CAP(2, 12));
        ZYM_ClearCap(hwMgr, ZYM_CAP(2, 13));
        ZYM_ClearCap(hwMgr, ZYM_CAP(2, 14));
    }
}

static void ReadDpm2Parameters(ZYM_HwMgr* hwMgr, ZYM_Dpm2Parameters* dpm2)
{
    /* Positional defaults: the order must stay that of the members of ZYM_Dpm2Parameters. */
    static const ZYM_Dpm2Parameters kDefaults = {10, 5, 20, 80, 90, 0};
    ZYM_ReadDpm2Parameters(hwMgr, FARVALE_DPM2_MAX_PULSE_SKIP - 1, &kDefaults, dpm2);
}

static void ReadCacKeys(ZYM_HwMgr* hwMgr, ZylFarvalePrivateData* data)
{
    const uint32_t* words = data->CACWeights->words;
    data->driverCalculateCacLeakage = ZYM_ReadKey(hwMgr, "WM_DriverCalculateCACLeakage", 0) != 0;
    data->cacConfigurationRequired = ZYM_ReadKey(hwMgr, "WM_CACConfigurationRequired", 1) != 0;
    /* Without CAC configuration the long-term-average settings are zeroed and their keys are not
       read at all. */
    if (!data->cacConfigurationRequired) {
        data->cacLongTermAverage = 0;
        data->ltaWindowSize = 0;
        data->ltsTruncate = 0;
        return;
    }
    data->cacLongTermAverage = ZYM_ReadKey(hwMgr, "WM_EnableCACLongTermAverage", 1) != 0;
    /* The window must be 1 to 255, so 0 is refused here, whereas the truncate value below may be
       0. Both defaults come from the chosen weight set. */
    data->ltaWindowSize =
        ZYM_ReadBoundedByteKey(hwMgr, "WM_LTAWindowSize", words[ZylFarvale_CacLtaWindowWord], 1,
                               255, "Invalid LTA window size from registry, using default.");
    data->ltsTruncate =
        ZYM_ReadBoundedByteKey(hwMgr, "WM_LTSTruncate", words[ZylFarvale_CacLtsTruncateWord], 0,
                               255, "Invalid LTS Truncate from registry, using default.");
}

void ZylFarvale_InitializeDPM2Defaults(ZYM_HwMgr* hwMgr)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    /* Has to come first: the containment and CAC readers below take their defaults from these
       weights. */
    data->CACWeights = ZylFarvale_ChooseCacWeights(hwMgr->chipId);
    ReadPowerContainmentKeys(hwMgr, data->CACWeights);
    data->fastWaterMarkThreshold = ZYM_ReadKey(hwMgr, "WM_FastWaterMarkTreshold", 100);
    ReadDpm2Parameters(hwMgr, &data->dpm2);
    ReadCacKeys(hwMgr, data);
    data->usePowerBoostLimit = ZYM_ReadKey(hwMgr, "WM_UsePowerBoostLimit", 1);
}

/* Replaces the marker voltage 0xFF01 in a dependency table with the highest VDDC of this board.
   With maxVDDC 1100, entries 900 and 0xFF01 become 900 and 1100; real voltages are left alone. */
WM_Result ZylFarvale_PatchSingleDependencyTableBasedOnLeakage(
    ZYM_HwMgr* hwMgr, ZYM_ClockVoltageDependencyTable* table)
{
    const uint16_t maxVddc = ZylFarvale_PrivateDataOf(hwMgr)->jostra.maxVDDC;
    ZYM_ClockVoltageEntry* entries;
    uint32_t i;
    /* A board without this table has nothing to patch, so this is tested before maxVDDC and
       reports no error. */
    if (table == NULL) {
        return WM_Result_OK;
    }
    /* Zero means the voltage could not be read; writing it into the table would ask for 0 volts,
       so the markers stay and the call fails. */
    if (maxVddc == 0) {
        WM_REPORT("0 != pPrivate->maxVDDC", "Cannot patch maxium VDDC value!");
        return WM_Result_Failed;
    }
    entries = ZYM_DependencyEntries(table);
    for (i = 0; i < table->count; ++i) {
        if (entries[i].voltage == 0xFF01) {
            entries[i].voltage = maxVddc;
        }
    }
    return WM_Result_OK;
}

/* Slots of the back end's own. */

WM_Result ZylFarvale_HaltSmc(ZYM_HwMgr* hwMgr)
{
    /* Under coarse-grain gating the gating is turned off and its reset bit pulsed before the SMC
       is halted. The third argument of ZYM_ChangeRegisterBits clears bits and the fourth sets
       them; the value of the closing read is not needed. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 22))) {
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, kDynamicClockGating, 0);
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, kClockGatingReset);
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, kClockGatingReset, 0);
        ZYM_ReadRegister(hwMgr, kCgcgDummyRead);
    }
    /* Only the low byte, the message, is written. The halt is not confirmed by an answer; the
       fixed delay stands in for it. */
    ZYM_WriteRegisterField(hwMgr, JostraSmc_MessageRegister, 0xFFu, kMessageHalt);
    KIVO_Delay(hwMgr->pKIVO, kHaltDelay);
    return WM_Result_OK;
}

static uint32_t SmcAnswer(ZYM_HwMgr* hwMgr)
{
    /* Message and answer share one register: the message in bits 0 to 7, the answer in bits 8 to
       15. A register word of 0x0152 thus gives answer 1. */
    return (ZYM_ReadRegister(hwMgr, JostraSmc_MessageRegister) >> kResponseShift) & kResponseMask;
}

/* Undoes ZylFarvale_HaltSmc: sends the resume message, waits for the answer and then turns dynamic
   gating back on. */
WM_Result ZylFarvale_ResumeSmc(ZYM_HwMgr* hwMgr)
{
    uint32_t polls = 0;
    ZYM_WriteRegisterField(hwMgr, JostraSmc_MessageRegister, 0xFFu, kMessageResume);
    KIVO_Delay(hwMgr->pKIVO, kResumeDelay);
    while (SmcAnswer(hwMgr) != WMSMC_Result_OK) {
        /* Counts before comparing, so there are up to 3000 waits and the 3001st wrong answer ends
           the loop. */
        if (++polls > kResumePolls) {
            WM_REPORT("(WMSMC_Result_OK == smc_result)", "SMC did not answer the resume message.");
            return WM_Result_Failed;
        }
        KIVO_Delay(hwMgr->pKIVO, kResumePollInterval);
    }
    /* Reached only after the SMC has answered; when the resume fails, gating stays off. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 22))) {
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, kDynamicClockGating);
    }
    return WM_Result_OK;
}

WM_Result ZylFarvale_SetPerformanceLevelLimit(ZYM_HwMgr* hwMgr, uint32_t which, uint32_t flag)
{
    return ZylJostra_StepPerformanceLevel(hwMgr, which, flag);
}

/* The blanking time matters only with GDDR5 memory; for other types the answer is 0. A time of
   exactly 450 is still long enough. */
WM_Result ZylFarvale_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* tooShort)
{
    *tooShort =
        ZylFarvale_PrivateDataOf(hwMgr)->jostra.gddr5 && hwMgr->pKIVO->vblankTime < kVBlankNeeded;
    return WM_Result_OK;
}

/* Tells whether the number of active displays moved across the line between 2 and 3: from 2 to 3
   gives 1, from 3 to 5 gives 0. It also stores the new count, so asking again without a change
   answers 0. */
uint32_t ZylFarvale_DisplayCountCrossed(ZYM_HwMgr* hwMgr)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    uint32_t displays = 0;
    uint32_t crossed;
    KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    crossed = (data->displayCount < 3) != (displays < 3);
    data->displayCount = displays;
    return crossed;
}

static WM_Result DisplayCountCrossedSlot(ZYM_HwMgr* hwMgr)
{
    /* The slot's WM_Result carries the yes or no answer here, not a status. */
    return ZylFarvale_DisplayCountCrossed(hwMgr);
}

static WM_Result GetMaximumDisplays(ZYM_HwMgr* hwMgr, uint32_t* count)
{
    (void)hwMgr;
    *count = kMaximumDisplays;
    return WM_Result_OK;
}

static WM_Result IsHardwareDCActive(ZYM_HwMgr* hwMgr)
{
    /* The pin is active low: a clear bit 5 means hardware DC is active. As above, the result is an
       answer and not a status. */
    return (ZYM_ReadRegister(hwMgr, kHardwareDCPins) & kHardwareDCPin) == 0;
}

static WM_Result SetHardwareDCThrottling(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    /* Only flag 0 sends the message; other values succeed without touching the SMC. */
    return flag == 0 ? ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, kMessageHardwareDC))
                     : WM_Result_OK;
}

static WM_Result GetNORDOPowerLevel(ZYM_HwMgr* hwMgr, ZYM_NORDOPowerLimits* limits)
{
    return ZYM_GetNORDOPowerLevel(hwMgr, limits);
}

/* The boot state from data table 4: format 1 from content revision 4, format 2 from 1. */
static WM_Result ReadBootLevel(ZYM_HwMgr* hwMgr, ZYM_PerformanceLevel* level)
{
    const uint8_t* table = NULL;
    void* copy = NULL;
    uint8_t format;
    uint8_t content;
    /* A missing table gets a result of its own, which ZylFarvale_PatchBootState tells apart from a
       table it cannot use. */
    if (KIVO_RetrieveBiosDataTable(hwMgr->pKIVO, kBootInfoTable, &copy) != WM_Result_OK ||
        copy == NULL) {
        return WM_Result_StopTable;
    }
    table = (const uint8_t*)copy;
    format = table[2];
    content = table[3];
    /* The revision is checked before any field is read, because the offsets below hold only for
       these layouts. The copy is owned here and has to be released on this path too. */
    if (!((format == 1 && content >= 4) || (format == 2 && content >= 1))) {
        KIVO_ReleaseMemory(hwMgr->pKIVO, copy);
        return WM_Result_Failed;
    }
    /* Assembled byte by byte, low byte first, so neither alignment nor host byte order matters:
       0x10, 0x27, 0, 0 is 10000. */
    level->engineClock = (uint32_t)table[8] | (uint32_t)table[9] << 8 | (uint32_t)table[10] << 16 |
                         (uint32_t)table[11] << 24;
    level->memoryClock = (uint32_t)table[12] | (uint32_t)table[13] << 8 |
                         (uint32_t)table[14] << 16 | (uint32_t)table[15] << 24;
    level->vddc = (uint32_t)table[46] | (uint32_t)table[47] << 8;
    /* Bytes 78 and 79 are read only from format 2, content revision 2; older tables leave VDDCI at
       0. */
    level->vddci = format == 2 && content >= 2 ? (uint32_t)table[78] | (uint32_t)table[79] << 8 : 0;
    KIVO_ReleaseMemory(hwMgr->pKIVO, copy);
    return WM_Result_OK;
}

/* Writes the clocks and voltages of the BIOS boot table into the boot state. */
WM_Result ZylFarvale_PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state)
{
    ZYM_PerformanceLevel level = {0, 0, 0, 0, {0, 0}};
    WM_Result result = ReadBootLevel(hwMgr, &level);
    uint32_t i;
    /* No table is no error: the state is left as it is. */
    if (result == WM_Result_StopTable) {
        return WM_Result_OK;
    }
    /* All three levels get the same values, since the boot table describes a single level. The
       loop does not start after a bad table and ends at the first level that cannot be set. */
    for (i = 0; result == WM_Result_OK && i < kLevels; ++i) {
        result = ZYM_SetPerformanceLevel(hwMgr, state, ZYM_PerformanceLevelDesignation_Activity, i,
                                         &level);
        if (result != WM_Result_OK) {
            WM_REPORT("(WM_Result_OK == result)", "Could not set clocks/voltage in boot state.");
        }
    }
    return result;
}

/* Tasks of the back end's own. */

static WM_Result SendMessageAfterArgument(ZYM_HwMgr* hwMgr, uint32_t argument, uint8_t message)
{
    /* The argument has to be in its register before the message goes out, as the message is what
       makes the SMC act on it. */
    ZYM_WriteRegister(hwMgr, kArgumentRegister, argument);
    return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, message));
}

static WM_Result Both(WM_Result first, WM_Result second)
{
    /* Both messages have already been sent when this runs: a failed first one does not hold back
       the second, it only makes the pair fail. */
    return first == WM_Result_OK && second == WM_Result_OK ? WM_Result_OK : WM_Result_Failed;
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_SwitchToSwState)
{
    /* Kept in a variable so that message 65 is certain to precede message 130; C does not fix the
       order in which call arguments are evaluated. */
    const WM_Result first = ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, kMessageSwitchToSw));
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return Both(first, SendMessageAfterArgument(hwMgr, 1, kMessageSetLevels));
}

/* The lane count of the input word, through the PCIe lane service. */
static ZYLJOSTRA_TASK(TF_ZylFarvale_SetPCIeLaneWidth)
{
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    /* The input must point to a 32-bit word; without one the task fails before the lane service is
       called. */
    return input != NULL ? WM_Pindle_SetPCIeLaneWidth(hwMgr, *(const uint32_t*)input)
                         : WM_Result_BadInput;
}

/* Takes the number of levels to keep as a 16-bit input and turns it into the argument pair for
   messages 130 and 131. */
static ZYLJOSTRA_TASK(TF_ZylFarvale_RestrictPerformanceLevels)
{
    const uint32_t levels = hwMgr->platformDescriptor.hardwarePerformanceLevels;
    const uint16_t* count = (const uint16_t*)input;
    WM_Result first;
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    /* A count above the hardware's levels is refused, which also keeps the subtraction below from
       wrapping. */
    if (count == NULL || *count > levels) {
        WM_REPORT("(pHwMgr->platformDescriptor.hardwarePerformanceLevels >= *levels)",
                  "TF_ZylFarvale_RestrictPerformanceLevels Invalid Input!");
        return WM_Result_BadInput;
    }
    /* All levels allowed: message 130 with 0, then 131 with 1. */
    if (*count == levels) {
        first = SendMessageAfterArgument(hwMgr, 0, kMessageSetLevels);
        return Both(first, SendMessageAfterArgument(hwMgr, 1, kMessageRestrictLevels));
    }
    /* Fewer levels: message 131 with 0 goes first, then 130 with the number of levels cut off.
       With 3 levels and a count of 1 that is 2; a count of 0 sends 0 instead of 3. */
    first = SendMessageAfterArgument(hwMgr, 0, kMessageRestrictLevels);
    return Both(first, SendMessageAfterArgument(hwMgr, *count == 0 ? 0 : levels - *count,
                                                kMessageSetLevels));
}

/* The QVX clocks of the new state, set before the engine clock goes down or after it goes up. */
static WM_Result SetQvxClocks(ZYM_HwMgr* hwMgr, const ZYM_PowerStatePair* pair, int before)
{
    const ZylFarvalePowerState* current;
    const ZylFarvalePowerState* next;
    uint32_t currentClock;
    uint32_t nextClock;
    /* Without a state pair there is nothing to compare, so this counts as done rather than as bad
       input. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 14)) || pair == NULL) {
        return WM_Result_OK;
    }
    current = ZylFarvale_ConstStateOf(pair->currentState);
    next = ZylFarvale_ConstStateOf(pair->newState);
    /* Skips states without QVX clocks and changes that keep both clocks, to avoid a needless clock
       set-up. */
    if (!ZylFarvale_HasQvxClocks(next) ||
        (next->qvxVclk == current->qvxVclk && next->qvxDclk == current->qvxDclk)) {
        return WM_Result_OK;
    }
    currentClock = ZylFarvale_TopEngineClock(current);
    nextClock = ZylFarvale_TopEngineClock(next);
    /* The two tasks call this with before as 1 and 0, and exactly one of them goes on. A fall from
       80000 to 50000 is served by the first, a rise or an equal clock by the second. before must
       be exactly 0 or 1 for the comparison to hold. */
    if ((nextClock < currentClock) != before) {
        return WM_Result_OK;
    }
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information,
                  before ? "SetQVXClocksBeforeSetEngClock: Curr->SCLK=%d, VCLK=%d, DCLK=%d  "
                           "New->SCLK=%d, VCLK=%d, DCLK=%d\n"
                         : "SetQVXClocksAfterSetEngClock: Curr->SCLK=%d, VCLK=%d, DCLK=%d  "
                           "New->SCLK=%d, VCLK=%d, DCLK=%d\n",
                  (int)currentClock, (int)current->qvxVclk, (int)current->qvxDclk, (int)nextClock,
                  (int)next->qvxVclk, (int)next->qvxDclk);
    return KIVO_SetupQvxClocks(hwMgr->pKIVO, next->qvxVclk, next->qvxDclk);
}

/* Runs ahead of the SMC halt in the set-power-state table; its counterpart runs after the switch
   to the new state. */
static ZYLJOSTRA_TASK(TF_ZylFarvale_SetQVXClocksBeforeSetEngClock)
{
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    return SetQvxClocks(hwMgr, (const ZYM_PowerStatePair*)input, 1);
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_SetQVXClocksAfterSetEngClock)
{
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    return SetQvxClocks(hwMgr, (const ZYM_PowerStatePair*)input, 0);
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_LoadMCMicrocode)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    /* Uses the flags and clock that ReadMCKeys sets, so start-up has to be complete before this
       task runs. */
    const ZYM_MCLoad load = {data->mcFlags, data->jostra.highestMemoryClock,
                             ZYM_WaitMCFirmwareLoaded};
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Firmware is loaded only for GDDR5, type 5 in the top four bits of 0xA80, and only while the
       sequencer is not already running. */
    if (((ZYM_ReadRegister(hwMgr, kMemoryType) >> 28) & 0xFu) != kGDDR5 ||
        (ZYM_ReadRegister(hwMgr, kSequencerControl) & kSequencerRunning) != 0) {
        return WM_Result_OK;
    }
    return ZYM_LoadMCFirmware(hwMgr, ZylFarvale_GetMcFirmware(), &load);
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_SaveClockRegisters)
{
    TF_ZYM_SaveClockRegisters(hwMgr, input, output, scratch, resultSoFar);
    /* The common task does not cover register 0x214, so it is saved here in addition. */
    ZylFarvale_PrivateDataOf(hwMgr)->savedSpllFuncCntl4 = ZYM_ReadRegister(hwMgr, kSaved214);
    return WM_Result_OK;
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_SaveArbRegisters)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_SaveDramTimings(hwMgr, ZylFarvale_PrivateDataOf(hwMgr)->savedArbRegisters);
    return WM_Result_OK;
}

static uint32_t ReadPcieLink(ZYM_HwMgr* hwMgr)
{
    /* The link control register is not mapped directly: it is reached by its index through the
       port register 0xE. */
    return ZYM_ReadIndirectRegister(hwMgr, kPciePortIndexRegister, kPciePortLinkControl);
}

static void WritePcieLink(ZYM_HwMgr* hwMgr, uint32_t value)
{
    ZYM_WriteIndirectRegister(hwMgr, kPciePortIndexRegister, kPciePortLinkControl, value);
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_DetectPCIeGen2)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const WM_Result result =
        TF_ZylJostra_DetectPCIeGen2(hwMgr, input, output, scratch, resultSoFar);
    /* Must follow the Jostra task, which detects the boot mode. The enable and disable tasks below
       decide by this flag whether Gen1 has to be forced. */
    data->pcieGen2Active = data->jostra.bootInGen2;
    return result;
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_CheckPCIeGen2)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const uint32_t link = ReadPcieLink(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Both bits must be set for an early return, unlike the tasks below, which act when either one
       is. */
    if ((link & kLinkGen2Either) == kLinkGen2Either) {
        return WM_Result_OK;
    }
    /* The device-ready notice is given once in the life of the private record, however often the
       task runs. */
    if (!data->pcieNotified) {
        KIVO_PCIENotifyDeviceReady(hwMgr->pKIVO);
        data->pcieNotified = 1;
    }
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 10))) {
        KIVO_PCIEPerformanceRequest(hwMgr->pKIVO, 3);
    }
    return WM_Result_OK;
}

static void ForceGen1Control(ZYM_HwMgr* hwMgr)
{
    /* 0xF2 and 0x0D together cover the low byte, so it becomes exactly 0x0D and the bits above it
       stay. */
    ZYM_ChangeRegisterBits(hwMgr, kPcieControl, 0xF2u, 0x0Du);
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_EnableDynamicPCIeGen2)
{
    const uint32_t link = ReadPcieLink(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The link registers are touched only when a Gen2 bit is present; the general control bit at
       the end is set regardless. */
    if ((link & kLinkGen2Either) != 0) {
        if (!ZylFarvale_PrivateDataOf(hwMgr)->pcieGen2Active) {
            ForceGen1Control(hwMgr);
        }
        /* Bit 21 is set along with bits 0 and 12, held for the delay and cleared by the second
           write, which reads the register afresh. Bit 13 is cleared in both writes. */
        WritePcieLink(hwMgr, (link & ~0x2000u) | 0x201001u);
        KIVO_Delay(hwMgr->pKIVO, 10);
        WritePcieLink(hwMgr, (ReadPcieLink(hwMgr) & ~0x202000u) | 0x1001u);
    }
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, 0, kDynamicPCIeGen2);
    return WM_Result_OK;
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_DisableDynamicPCIeGen2)
{
    const uint32_t link = ReadPcieLink(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if ((link & kLinkGen2Either) != 0) {
        /* A link that did not start in Gen2 is forced back to Gen1 and loses bits 0, 12 and 13;
           one that did gets its own value written back. */
        if (!ZylFarvale_PrivateDataOf(hwMgr)->pcieGen2Active) {
            ForceGen1Control(hwMgr);
            WritePcieLink(hwMgr, link & ~0x3001u);
        } else {
            WritePcieLink(hwMgr, link);
        }
    }
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, kDynamicPCIeGen2, 0);
    return WM_Result_OK;
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_ProgramDisplayGapDefaults)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Clears bit 25 and sets bits 0 to 3, 24, 26 and 27, leaving the rest of the register alone. */
    ZYM_ChangeRegisterBits(hwMgr, kDisplayGap, 0x2000000u, 0xD00000Fu);
    return WM_Result_OK;
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_StopDPM)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The disable table runs this ahead of the tasks that stop the SMC. */
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, kDPMOn, 0);
    return WM_Result_OK;
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_PrepareSmcStop)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Needs a running SMC to answer it, so it has to come before TF_ZylFarvale_StopSmc. */
    return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, 132));
}

static ZYLJOSTRA_TASK(TF_ZylFarvale_StopSmc)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Order matters: wait on register 0x1ACA, let the SMC settle, put it in reset and only then
       take its clock away. */
    ZYM_WaitForRegisterUnequal(hwMgr, kSmcStopWait, 1, 3);
    KIVO_Delay(hwMgr->pKIVO, 100);
    jostra_ResetSmc(hwMgr);
    jostra_StopSmcClock(hwMgr);
    return WM_Result_OK;
}

/* Predicates. */

uint32_t ZylFarvale_IfVddcByGPIO(ZYM_HwMgr* hwMgr)
{
    /* Gates the two voltage tasks of the enable table, which have nothing to do when VDDC is not
       switched by GPIO. */
    return ZylFarvale_PrivateDataOf(hwMgr)->jostra.vddcControlledByGPIO;
}

/* Task tables. */

static const ZYM_MasterTableEntry kSetupAsic[] = {
    {NULL, TF_ZylFarvale_LoadMCMicrocode},
    {NULL, TF_ZylFarvale_SaveClockRegisters},
    {NULL, TF_ZylFarvale_SaveArbRegisters},
    {NULL, TF_ZylJostra_DetectMemoryType},
    {ZYM_IfCap_2_10, TF_ZylFarvale_CheckPCIeGen2},
    {NULL, TF_ZylFarvale_DetectPCIeGen2},
    {NULL, TF_Jostradpm_EnableStaticPM},
    {NULL, TF_ZylJostra_ReadMCUcodeVersion},
    {NULL, NULL},
};

/* Containment and CAC go off before the SMC is halted; the new state, memory registers and timings
   are uploaded while it stands still; and both come back only after the switch to the new state.
   Tasks that write SMC tables belong between the halt and resume rows. */
static const ZYM_MasterTableEntry kSetPowerState[] = {
    {NULL, TF_ZylFarvale_SwitchToSwState},
    {NULL, TF_ZylFarvale_SetQVXClocksBeforeSetEngClock},
    {NULL, TF_ZylFarvale_DisablePowerContainment},
    {NULL, TF_ZylFarvale_DisableSmcCac},
    {NULL, TF_ZylJostra_HaltSMC},
    {NULL, TF_ZylFarvale_NotifyQVXState},
    {NULL, TF_ZylFarvale_UploadSWState},
    {ZYM_IfCap_1_25, TF_ZylFarvale_UploadMCRegTable},
    {NULL, TF_ZylFarvale_ProgramMemoryTimingParameters},
    {NULL, ZYM_EmptyTask},
    {NULL, TF_ZylJostra_ResumeSMC},
    {NULL, TF_ZylJostra_SwitchToSwState},
    {NULL, TF_ZylFarvale_SetQVXClocksAfterSetEngClock},
    {NULL, TF_ZylFarvale_EnableSmcCac},
    {NULL, TF_ZylFarvale_EnablePowerContainment},
    {NULL, NULL},
};

/* Returns to the initial state by way of the software state, without a halt, since no tables are
   uploaded. */
static const ZYM_MasterTableEntry kResetAsic[] = {
    {NULL, TF_ZylFarvale_SwitchToSwState},
    {NULL, TF_ZylJostra_SwitchToInitialState},
    {NULL, NULL},
};

static const ZYM_MasterTableEntry kUpdateMMClockGating[] = {
    {NULL, TF_ZylFarvale_RestrictPerformanceLevels},
    {NULL, NULL},
};

static const ZYM_MasterTableEntry kDisplayConfigurationChanged[] = {
    {NULL, TF_ZylOrlin_DisplayConfigurationChanged},
    {NULL, ZYM_EmptyTask},
    {NULL, NULL},
};

/* The limits are rewritten between halt and resume so that the SMC does not run on a half-written
   pair. */
static const ZYM_MasterTableEntry kSetTDPLimit[] = {
    {NULL, TF_ZylFarvale_SwitchToSwState},
    {NULL, TF_ZylJostra_HaltSMC},
    {NULL, TF_ZylFarvale_PopulateSmcTDPLimits},
    {NULL, ZYM_EmptyTask},
    {NULL, TF_ZylJostra_ResumeSMC},
    {NULL, TF_ZylJostra_SwitchToSwState},
    {NULL, NULL},
};

/* Order carries the dependencies: gating defaults and voltage tables first, then the firmware,
   whose header is read before the tables are filled in, then CAC and TDP values, and only then the
   start of the SMC. Gating is enabled after global power management, and the thermal source comes
   last. */
static const ZYM_MasterTableEntry kEnableDynamicStateManagement[] = {
    {ZYM_IfCap_0_22, TF_ZylFarvale_ProgramCGCGDefaults},
    {NULL, TF_ZylAmbrel_StopIfSMCRunning},
    {ZYM_IfNotCap_1_7, TF_ZylFarvale_ProgramMGCGDefaults},
    {ZYM_IfNotCap_2_17, TF_ZylFarvale_ProgramLSDefaults},
    {ZylFarvale_IfVddcByGPIO, TF_ZylJostra_EnableVoltageControl},
    {ZylFarvale_IfVddcByGPIO, TF_ZylFarvale_ConstructVoltageTables},
    {ZYM_IfCap_1_25, TF_ZylFarvale_InitializeMCRegTable},
    {ZYM_IfCapAny_0_26_27, TF_ZylOrlin_EnableSpreadSpectrum},
    {ZYM_IfCap_0_4, TF_Jostradpm_EnableThermalProtection},
    ZYLJOSTRA_DPM_PARAMETER_TASKS,
    {NULL, ZYM_EmptyTask},
    {NULL, TF_ZylFarvale_ProgramDisplayGapDefaults},
    {NULL, TF_ZylJostra_EnableVotingRights},
    {ZYM_IfCap_0_29, TF_ZylFarvale_EnableDynamicPCIeGen2},
    {NULL, TF_ZylFarvale_UploadFirmware},
    {NULL, TF_ZylFarvale_ReadFirmwareHeader},
    {NULL, TF_ZylFarvale_CopyArbSet10To11},
    {NULL, TF_ZylFarvale_InitSMCTable},
    {NULL, TF_ZylFarvale_InitSmcSpllTable},
    {NULL, TF_ZylFarvale_InitializeArbTable},
    {ZYM_IfCap_1_25, TF_ZylFarvale_PopulateMCRegTable},
    {NULL, TF_ZylFarvale_InitializeSmcCacTables},
    {NULL, TF_ZylFarvale_InitializeHardwareCacManager},
    {NULL, TF_ZylFarvale_PopulateSmcTDPLimits},
    {NULL, TF_ZylFarvale_ProgramSoftRegisters},
    {NULL, TF_ZylFarvale_ProgramGPIODebug},
    {NULL, TF_ZylJostra_StartSMC},
    {NULL, TF_ZylOrlin_NotifyNoDisplay},
    {NULL, TF_ZylOrlin_ClearDword191Bit0},
    {ZYM_IfNotCap_0_8, TF_ZylOrlin_ClearDword192Bit5},
    {NULL, TF_ZylOrlin_EnableGlobalPowerManagement},
    {ZYM_IfCap_0_22, TF_ZylFarvale_EnableCGCG},
    {ZYM_IfNotCap_1_7, TF_ZylFarvale_EnableMGCG},
    {ZYM_IfNotCap_2_17, TF_ZylFarvale_EnableLS},
    {NULL, TF_ZylJostra_SetupGfxActivityInterrupts},
    {NULL, TF_ZylFarvale_EnableThermalEventSource},
    {NULL, NULL},
};

/* Roughly the enable sequence backwards. Containment and CAC are switched off while the SMC can
   still take messages; DPM, the SMC and the arbiter set follow at the end. */
static const ZYM_MasterTableEntry kDisableDynamicStateManagement[] = {
    {NULL, TF_ZylAmbrel_StopIfSMCStopped},
    {NULL, TF_ZylJostra_DisableVotingRights},
    {ZYM_IfCap_0_4, TF_Jostradpm_DisableThermalProtection},
    {NULL, TF_ZylFarvale_DisablePowerContainment},
    {NULL, TF_ZylFarvale_DisableSmcCac},
    {NULL, TF_ZylOrlin_DisableSpreadSpectrum},
    {NULL, TF_ZylFarvale_DisableThermalEventSource},
    {ZYM_IfCap_0_29, TF_ZylFarvale_DisableDynamicPCIeGen2},
    {NULL, TF_ZylJostra_CleanupGfxActivityInterrupts},
    {ZYM_IfCap_0_22, TF_ZylFarvale_DisableCGCG},
    {ZYM_IfNotCap_1_7, TF_ZylFarvale_DisableMGCG},
    {ZYM_IfNotCap_2_17, TF_ZylFarvale_DisableLS},
    {NULL, TF_ZylFarvale_StopDPM},
    {NULL, TF_ZylFarvale_PrepareSmcStop},
    {NULL, TF_ZylFarvale_StopSmc},
    {NULL, TF_ZylFarvale_RestoreArbSet},
    {NULL, NULL},
};

/* Each array ends in a row of two NULLs, which must stay last when tasks are added. */
ZYM_PLAIN_MASTER_TABLE(kSetupAsicTable, kSetupAsic);
ZYM_PLAIN_MASTER_TABLE(kSetPowerStateTable, kSetPowerState);
ZYM_PLAIN_MASTER_TABLE(kResetAsicTable, kResetAsic);
ZYM_PLAIN_MASTER_TABLE(kUpdateMMClockGatingTable, kUpdateMMClockGating);
ZYM_PLAIN_MASTER_TABLE(kDisplayConfigurationChangedTable, kDisplayConfigurationChanged);
ZYM_PLAIN_MASTER_TABLE(kSetTDPLimitTable, kSetTDPLimit);
ZYM_PLAIN_MASTER_TABLE(kEnableDynamicStateManagementTable, kEnableDynamicStateManagement);
ZYM_PLAIN_MASTER_TABLE(kDisableDynamicStateManagementTable, kDisableDynamicStateManagement);

static const ZYM_MasterTableEntry kSetPCIeLaneWidth[] = {
    {NULL, TF_ZylFarvale_SetPCIeLaneWidth},
    {NULL, NULL},
};
ZYM_PLAIN_MASTER_TABLE(kSetPCIeLaneWidthTable, kSetPCIeLaneWidth);

/* Designated initializers leave any master not named here NULL. StartUp passes this to
   ZYM_BuildSmcRuntimeTables. */
static const ZYM_SmcMasters kMasters = {
    .setupAsic = &kSetupAsicTable,
    .setPowerState = &kSetPowerStateTable,
    .resetAsic = &kResetAsicTable,
    .setPCIeLaneWidth = &kSetPCIeLaneWidthTable,
    .disableDynamicStateManagement = &kDisableDynamicStateManagementTable,
    .enableDynamicStateManagement = &kEnableDynamicStateManagementTable,
    .displayConfigurationChanged = &kDisplayConfigurationChangedTable,
    .setTDPLimit = &kSetTDPLimitTable,
    .updateMMClockGating = &kUpdateMMClockGatingTable,
};

/* Slots. */

static const ZYM_HwMgrFunctions kInternalThermalFunctions = {
    .registerInternalThermalInterrupt = ZylJostra_RegisterInternalThermalInterrupt,
    .unregisterInternalThermalInterrupt = ZylJostra_UnregisterInternalThermalInterrupt,
};

static void FillThermalInterruptSlots(ZYM_HwMgr* hwMgr)
{
    /* Only the controller types 15 and 141 get the interrupt slots of the internal thermal sensor. */
    const uint8_t type = hwMgr->thermalController.type;
    if (type == kInternalThermalController || type == kInternalThermalController141) {
        ZYM_InstallFunctions(hwMgr, &kInternalThermalFunctions);
    }
}

/* Slots not named here are NULL in this set. The hardware-DC slots and the internal thermal
   interrupt slots are kept out because they depend on the board and come from sets of their own. */
static const ZYM_HwMgrFunctions kFarvaleFunctions = {
    .getPowerStateSize = ZylFarvale_GetPowerStateSize,
    .comparePowerStates = ZylFarvale_ComparePowerStates,
    .reservedQuery = ZYM_AnswerZero,
    .getNumberOfWattmodeTableEntries = ZylFarvale_GetNumberOfWattmodeTableEntries,
    .getWattmodeTableEntry = ZylFarvale_GetWattmodeTableEntry,
    .setPerformanceLevel = ZylFarvale_SetPerformanceLevel,
    .getPerformanceLevel = ZylFarvale_GetPerformanceLevel,
    .getCurrentActivityPercent = ZylFarvale_GetCurrentActivityPercent,
    .getCurrentPerformanceSettings = ZylFarvale_GetCurrentPerformanceSettings,
    .arePowerStatesEqual = ZylFarvale_ArePowerStatesEqual,
    .patchBootState = ZylFarvale_PatchBootState,

    .getPCIeLaneWidth = WM_Halvo_GetPCIeLaneWidth,
    .getBusParameters = WMPCIeBus_GetBusParameters,
    .unInitialize = ZylFarvale_UnInitialize,
    .updateClockGating = ZYM_AnswerOKToTwoValues,
    .updatePowerGating = ZYM_AnswerOKToTwoValues,
    .getClockGatingStatus = ZylJostra_GetClockGatingStatus,
    .getCustomThermalPolicyEntry = WM_Tables_GetCustomThermalPolicyEntry,
    .getNumberOfCustomThermalPolicyEntry = WM_Tables_GetNumberOfCustomThermalPolicyEntry,
    .haltSmc = ZylFarvale_HaltSmc,
    .resumeSmc = ZylFarvale_ResumeSmc,
    .setPerformanceLevelLimit = ZylFarvale_SetPerformanceLevelLimit,
    .getMaximumDisplays = GetMaximumDisplays,
    .checkVBlankTime = ZylFarvale_CheckVBlankTime,
    .getNORDOPowerLevel = GetNORDOPowerLevel,
    .isDisplayConfigurationChanged = DisplayCountCrossedSlot,
    .validatePowerLevelRequest = ZylFarvale_ValidatePowerLevelRequest,
    .applyStateAdjustRules = ZylFarvale_ApplyStateAdjustRules,
    .applyStateUniqueAdjustRules = ZylFarvale_ApplyClockMargins,
    .addDPMEventSource = ZylFarvale_AddDPMEventSource,
    .removeDPMEventSource = ZylFarvale_RemoveDPMEventSource,
    .registerGPIOInterrupt = ZylJostra_RegisterThrottleInterrupt,
    .unregisterGPIOInterrupt = ZylJostra_UnregisterThrottleInterrupt,
    .isGPIOAlertActive = ZylJostra_GetGPIOThrottleState,
    .registerGPIOAlertInterrupt = ZylJostra_RegisterPowerSourceInterrupt,
    .unregisterGPIOAlertInterrupt = ZylJostra_UnregisterPowerSourceInterrupt,
    .isThermalAlertActive = ZylFarvale_IsThermalAlertActive,
    .setAlertThrottling = ZylJostra_NotifyThermalEvent,
};

static const ZYM_HwMgrFunctions kHardwareDCFunctions = {
    .isHardwareDCActive = IsHardwareDCActive,
    .setHardwareDCThrottling = SetHardwareDCThrottling,
};

/* The NULL ends the list of sets. */
static const ZYM_HwMgrFunctions* const kSets[] = {&kFarvaleFunctions, NULL};

static const ZYM_SlotPlan kSlots = {
    .sets = kSets,
    .hardwareDC = &kHardwareDCFunctions,
    .noHardwareDC = &ZYM_NoHardwareDCFunctions,
};

static void FillSlots(ZYM_HwMgr* hwMgr)
{
    /* The plan is applied first and the thermal slots are laid over it afterwards. */
    ZYM_FillSlotsByPlan(hwMgr, &kSlots);
    FillThermalInterruptSlots(hwMgr);
}

/* Start-up. */

static WM_Result AllocateRecords(ZYM_HwMgr* hwMgr)
{
    ZylFarvalePrivateData* data;
    /* The size of the whole Farvale record is requested, so that the Jostra part and the fields of
       this back end lie in one block. */
    if (ZYM_AllocateDpmRecord(hwMgr, (uint32_t)sizeof(ZylFarvalePrivateData)) == NULL) {
        return kAllocationFailed;
    }
    hwMgr->pABM = KIVO_AllocateMemory(hwMgr->pKIVO, kABMBlockSize, 2);
    /* The record allocated above is not released here; that is left to the tear-down that
       ZylFarvale_Initialize passes along. */
    if (hwMgr->pABM == NULL) {
        return kAllocationFailed;
    }
    KIVO_ZeroMemory(hwMgr->pKIVO, hwMgr->pABM, kABMBlockSize);
    data = ZylFarvale_PrivateDataOf(hwMgr);
    data->mcDllState = 0;
    data->mvddControl = ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 22)) != 0;
    data->jostra.smcRamLimit = ZylFarvale_SmcRamLimit;
    return WM_Result_OK;
}

static void ReadStartUpKeys(ZYM_HwMgr* hwMgr)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    /* The key is read as an unsigned word and taken as signed: 0xFFFFFF9C is a margin of -100. */
    data->engineClockMargin = (int32_t)ZYM_ReadKey(hwMgr, "WM_EngineClockMarginSigned", 0);
    data->memoryClockMargin = (int32_t)ZYM_ReadKey(hwMgr, "WM_MemoryClockMarginSigned", 0);
    data->smcGpioDebug = ZYM_ReadKey(hwMgr, "WM_SMCGPIODebug", 0);
    /* The key is a disable switch, so its default of 0 sets capability 2:7. */
    if (ZYM_ReadKey(hwMgr, "WM_DisableDynamicStatePatching", 0) == 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 7));
    }
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 15));
}

static void ReadVoltageControl(ZYM_HwMgr* hwMgr)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    ZYM_ReadVoltageControl(hwMgr, &data->jostra.vddcControlledByGPIO,
                           &data->jostra.vddciControlled);
    /* This back end knows a single control method for VDDCI, so the flag is the same as in the
       shared record. */
    data->vddciControlledByGPIO = data->jostra.vddciControlled;
}

static void PatchDependencyTables(ZYM_HwMgr* hwMgr)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    if (WM_VantaCtrl_GetMaximumVDDC(hwMgr, &data->jostra.maxVDDC) != WM_Result_OK) {
        /* Zero marks the voltage as unknown; the patch function then reports it and leaves the
           markers in both tables. */
        data->jostra.maxVDDC = 0;
    }
    ZylFarvale_PatchSingleDependencyTableBasedOnLeakage(hwMgr, info->VddcDependencyOnSCLK);
    ZylFarvale_PatchSingleDependencyTableBasedOnLeakage(hwMgr, info->VddcDependencyOnMCLK);
}

static void ReadMCKeys(ZYM_HwMgr* hwMgr)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    data->mcFlags = 0;
    data->jostra.highestMemoryClock = 0;
    /* The download switch wins: when it is set, the configuration key is not read and only its own
       flag is stored. */
    if (ZYM_ReadKey(hwMgr, "WM_DisableMCDownLoadFeature", 0) != 0) {
        data->mcFlags = ZylFarvale_MCDownloadDisabled;
    } else if (ZYM_ReadKey(hwMgr, "WM_DisableMCCfgProgramming", 0) != 0) {
        data->mcFlags = ZylFarvale_MCConfigurationDisabled;
    }
    /* Repeats the flag in the shared record, where Jostra code can see it without knowing the
       Farvale flags. */
    data->jostra.mcDownloadDisabled = (data->mcFlags & ZylFarvale_MCDownloadDisabled) != 0;
}

/* Does the steps that can fail, in order: records first, as the key readers write into them, then
   defaults, rule lists and runtime tables. An early return leaves clean-up to the caller. */
static WM_Result StartUp(ZYM_HwMgr* hwMgr)
{
    ZylFarvalePrivateData* data;
    WM_Result result = AllocateRecords(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    ReadStartUpKeys(hwMgr);
    ZylFarvale_InitializeDefaults(hwMgr);
    result = ZylFarvale_InitializeDynamicStateAdjustmentRuleSettings(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    ReadVoltageControl(hwMgr);
    result = ZYM_BuildSmcRuntimeTables(hwMgr, &kMasters);
    if (result != WM_Result_OK) {
        return result;
    }
    data = ZylFarvale_PrivateDataOf(hwMgr);
    /* The four coefficients have the shape that ZylFarvale_CalculateLeakageForVandT takes. */
    data->leakageCoefficients[0] = 516;
    data->leakageCoefficients[1] = 18;
    data->leakageCoefficients[2] = 51;
    data->leakageCoefficients[3] = 2957;
    data->minimumLeakageTemperature = 80000;
    return WM_Result_OK;
}

WM_Result ZylFarvale_Initialize(ZYM_HwMgr* hwMgr)
{
    /* Slots, dependency tables and memory-controller keys are dealt with only after a successful
       start, so a failed one leaves without filling any slot. */
    const WM_Result result = ZYM_StartUpOrTearDown(hwMgr, StartUp, ZylFarvale_UnInitialize);
    if (result != WM_Result_OK) {
        return result;
    }
    FillSlots(hwMgr);
    ZYM_WriteSmcPlatformSettings(hwMgr, ZylJostra_LevelCount);
    PatchDependencyTables(hwMgr);
    if (ZYM_ReadKey(hwMgr, "WM_DisableULPS", 0) == 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(1, 20));
    }
    ReadMCKeys(hwMgr);
    return WM_Result_OK;
}

static WM_Result Release(ZYM_HwMgr* hwMgr, void* block, const char* failure)
{
    /* Passes on the condition text shared by all releases here; only the failure message differs. */
    return ZYM_ReleaseBlock(hwMgr, block, "(WM_Result_OK == r1)", failure);
}

/* Releases the Jostra part first, then the ABM block and the two rule lists. These hang on the
   manager itself, so they can still be reached after the private record is gone. */
WM_Result ZylFarvale_UnInitialize(ZYM_HwMgr* hwMgr)
{
    ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    WM_Result result = ZylJostra_UnInitialize(hwMgr);
    WM_Result released = Release(hwMgr, hwMgr->pABM, "ABM private data memory is not released!");
    /* The pointer is cleared even when the release failed, so that no stale address stays in the
       manager; the lists below are treated alike. */
    hwMgr->pABM = NULL;
    /* Keeps the first failure while the remaining blocks are still released. */
    result = result != WM_Result_OK ? result : released;
    released = Release(hwMgr, info->ValidSclkValues, "ValidSclkValues memory is not released!");
    info->ValidSclkValues = NULL;
    result = result != WM_Result_OK ? result : released;
    released = Release(hwMgr, info->VddcDependencyOnNORDOPWRL,
                       "VddcDependencyOnNORDOPWRL memory is not released!");
    info->VddcDependencyOnNORDOPWRL = NULL;
    return result != WM_Result_OK ? result : released;
}
