/* Engine-clock DPM of the Glent APUs: the per-level registers, the forced levels and the tasks
 * of the reset, state-change and dynamic-state tables. */
#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/thermal/plimb_abm.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmmastertables.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/glent/glent_dpm.h"
#include "pravik/powerstate/glent/glent_hwmgr.h"

/* Programs the engine-clock levels through register field changes, SMU calls and ordered task
   lists. ZylGlent_ProgramPowerLevel writes one level; the reset, state-change and enable lists
   reach it through tasks. A state change gets the old and new state as its input, while
   ZylGlentPrivateData carries the current state, the boost level and the forced-level mark from
   one call to the next. The force and unforce functions take their level count from that stored
   state, which TF_ZylGlent_UpdateCurrentState refreshes. Several registers hold fields of
   different tasks, so those tasks change their own bits and leave the rest alone. */
#define TASK ZYLJOSTRA_TASK
#define UNUSED ZYLJOSTRA_UNUSED_TASK_ARGUMENTS
#define BIT(n) (1u << (n))

/* The first two are not registers: kStopTable is a task result used by the DPM checks, and
   kReferenceClock is the clock handed to the period calculation. The rest are register indices.
   kBoostSamplePeriod is 0x1D4 + 7, the eighth slot of the row that starts at kFirstSamplePeriod. */
enum {
    kStopTable = 19,
    kReferenceClock = 10000,
    kForceDone = 0x181,
    kAcpiPm = 0x18F,
    kActivityMonitor = 0x191,
    kCurrentLevel = 0x19B,
    kLevelBytes = 0x1A1,
    kVotingRights = 0x1A4,
    kFirstTrendFilter = 0x1A5,
    kDpmControl = 0x1B8,
    kStaticScreen = 0x1BA,
    kAcpiLevel = 0x1C3,
    kEnabledLevels = 0x1C7,
    kThrottle = 0x1C8,
    kDeepSleepDividers = 0x1C9,
    kFirstSamplePeriod = 0x1D4,
    kBoostSamplePeriod = 0x1DB,
    kPowerDown = 0x1DC,
    kAcpiVoltage = 0x1E0,
    kVoltageIndices = 0x1E2,
    kDeepSleep = 0x206,
    kDeepSleep2 = 0x207,
    kSelfRefreshDividers = 0x20C,
    kDisplayPhyControl = 0x1847
};

/* Bits of the DPM control register. */
#define kForcedLevelMask 0x7u
#define kForce BIT(3)
#define kThrottleThresholdMask 0xFF00u
#define kNbThermalEvents BIT(17)
#define kDpmRunning BIT(18)
/* One bit per level starts here: level 0 has bit 23 and level 7 has bit 30. Level 8 would land on
   bit 31, which is kForceNbPState. */
#define kFirstGnbSlowBit 23
#define kForceNbPState BIT(31)

/* Bit 31 of kDeepSleep, a single enable shared by the levels, unlike the dividers, which have a
   field per level. */
#define kDeepSleepEnable BIT(31)
#define kDeepSleepCap ZYM_CAP(2, 6)
#define kBoostCap ZYM_CAP(2, 18)
#define kDpmDisabledCap ZYM_CAP(2, 4)
#define kQvxCap ZYM_CAP(1, 14)

/* The activity-threshold register of levels 0 to 7; 0x1CD belongs to the thermal controller. */
static const uint32_t kActivityThresholds[8] = {0x1CA, 0x1CB, 0x1CC, 0x1CE,
                                                0x1CF, 0x1D0, 0x1D1, 0x1D2};

/* Boost counts only while DPM itself is not disabled, so kDpmDisabledCap overrides kBoostCap. */
static uint32_t HasBoost(ZYM_HwMgr* hwMgr)
{
    return !ZYM_IsCapSet(hwMgr, kDpmDisabledCap) && ZYM_IsCapSet(hwMgr, kBoostCap);
}

/* The struct starts zeroed, so a field the calculation leaves alone reads as 0. The mask keeps
   seven bits, because bit 7 of a level byte is the level's enable bit and must not be touched by a
   divider. */
static uint32_t PostDivider(ZYM_HwMgr* hwMgr, uint32_t engineClock)
{
    WM_VantaCtrl_EngineClockDividers dividers = {0, 0, 0, 0, 0};
    WM_VantaCtrl_ComputeEngineClockDividers(hwMgr, engineClock, &dividers);
    return dividers.postDivider & 0x7Fu;
}

/* Byte level & 3 of the level's register. */
static void ChangeLevelByte(ZYM_HwMgr* hwMgr, uint32_t level, uint32_t clear, uint32_t set)
{
    /* Four levels share a register. Level 5, for example, is byte 1 of register 0x1A1 + 1, so its
       masks move up by 8 bits. */
    const uint32_t shift = 8 * (level & 3u);
    ZYM_ChangeRegisterBits(hwMgr, kLevelBytes + level / 4, clear << shift, set << shift);
}

/* Touches bit 7 of the level byte only; the divider in bits 6:0 survives, so a level can be
   switched off and on again without being programmed anew. */
void ZylGlent_PowerLevelEnable(ZYM_HwMgr* hwMgr, uint32_t level, uint32_t on)
{
    ChangeLevelByte(hwMgr, level, BIT(7), on ? BIT(7) : 0);
}

/* Sets the level's two sleep dividers and the common deep-sleep enable. An index of 0 in either
   divider means no deep sleep for this level and clears the enable. As that bit is common to the
   levels, the level programmed last decides how it ends up. */
static void ProgramSleepDividers(ZYM_HwMgr* hwMgr, uint32_t level,
                                 const ZylGlentPerformanceLevel* settings, uint32_t wasEnabled)
{
    /* Three bits per level: level 2 uses bits 8:6, and eight levels fill bits 23:0. */
    const uint32_t shift = 3 * level;
    if (settings->ssDividerIndex == 0 || settings->dsDividerIndex == 0) {
        if (wasEnabled) {
            ZYM_ChangeRegisterBits(hwMgr, kDeepSleep, kDeepSleepEnable, 0);
        }
        return;
    }
    if (ZYM_IsCapSet(hwMgr, kDeepSleepCap)) {
        ZYM_ChangeRegisterBits(hwMgr, kSelfRefreshDividers, 7u << shift,
                               (settings->ssDividerIndex & 7u) << shift);
        ZYM_ChangeRegisterBits(hwMgr, kDeepSleepDividers, 7u << shift,
                               (settings->dsDividerIndex & 7u) << shift);
    }
    if (!wasEnabled) {
        ZYM_ChangeRegisterBits(hwMgr, kDeepSleep, 0, kDeepSleepEnable);
    }
}

/* Writes divider, voltage index, sleep dividers and the slow-GNB bit of one level, but does not
   enable it; callers do that with ZylGlent_PowerLevelEnable. The result can only report a bad
   level or the SMU's answer to the power limit, and in the latter case the registers have already
   been written. */
WM_Result ZylGlent_ProgramPowerLevel(ZYM_HwMgr* hwMgr, uint32_t level,
                                     const ZylGlentPerformanceLevel* settings)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const uint32_t wasEnabled = (ZYM_ReadRegister(hwMgr, kDeepSleep) & kDeepSleepEnable) != 0;
    /* With driverNbpsPolicyDisable set, each programmed level gets its slow bit whatever its
       settings say; otherwise the level's own allowGnbSlow decides. */
    const uint32_t gnbSlow = data->driverNbpsPolicyDisable != 0 || settings->allowGnbSlow != 0;
    /* The range check has to come before the first write, since the shifts and register offsets
       below are derived from the level. */
    if (level > ZylGlent_BoostLevelIndex) {
        return WM_Result_BadInput;
    }
    ChangeLevelByte(hwMgr, level, 0x7Fu, PostDivider(hwMgr, settings->engineClock));
    /* Two bits per level, so level 3 sits in bits 7:6. Level 7 ends at bit 15, just below bit 16,
       which the voltage scaling tasks switch. */
    ZYM_ChangeRegisterBits(hwMgr, kVoltageIndices, 3u << (2 * level),
                           (settings->vddcIndex & 3u) << (2 * level));
    ProgramSleepDividers(hwMgr, level, settings, wasEnabled);
    ZYM_ChangeRegisterBits(hwMgr, kDpmControl, BIT(kFirstGnbSlowBit + level),
                           gnbSlow ? BIT(kFirstGnbSlowBit + level) : 0);
    /* The power limit goes to the SMU only on chips with boost; elsewhere the level's sclkTdpLimit
       is not used. */
    if (HasBoost(hwMgr)) {
        return ZylGlent_SMU_SetSclkTdpLimit(hwMgr, level, settings->sclkTdpLimit);
    }
    return WM_Result_OK;
}

/* Forced mode. */

static void SetForcedLevel(ZYM_HwMgr* hwMgr, uint32_t level)
{
    ZYM_ChangeRegisterBits(hwMgr, kDpmControl, kForcedLevelMask, level & kForcedLevelMask);
}

/* Sets the force bit and then waits until bit 2 of kForceDone reads 1. Callers choose the level
   with SetForcedLevel beforehand, so that the mode never starts with an old level number. */
static void ForcedModeOn(ZYM_HwMgr* hwMgr)
{
    ZYM_ChangeRegisterBits(hwMgr, kDpmControl, 0, kForce);
    ZYM_WaitOnRegister(hwMgr, kForceDone, BIT(2), BIT(2));
}

static void ForcedModeOff(ZYM_HwMgr* hwMgr)
{
    ZYM_ChangeRegisterBits(hwMgr, kDpmControl, kForce, 0);
}

/* Waits until two separate 3-bit fields of kCurrentLevel, bits 11:9 and 17:15, both read 0. */
static void WaitForLevel0(ZYM_HwMgr* hwMgr)
{
    ZYM_WaitOnRegister(hwMgr, kCurrentLevel, 0, 7u << 9);
    ZYM_WaitOnRegister(hwMgr, kCurrentLevel, 0, 7u << 15);
}

/* Forces one level: enables it, forces it, disables the others from first to last, then lets
 * the change settle (off, on, off). */
static void ForceLevel(ZYM_HwMgr* hwMgr, uint32_t level, uint32_t first, uint32_t last)
{
    uint32_t i;
    /* The target must be enabled before it is forced, and the others are disabled only once the
       force has been acknowledged, so an enabled level is there throughout. Forced mode is off at
       the end; the target then holds because it is the only level of the state still enabled. */
    ZylGlent_PowerLevelEnable(hwMgr, level, 1);
    SetForcedLevel(hwMgr, level);
    ForcedModeOn(hwMgr);
    for (i = first; i <= last; ++i) {
        ZylGlent_PowerLevelEnable(hwMgr, i, 0);
    }
    ForcedModeOff(hwMgr);
    ForcedModeOn(hwMgr);
    ForcedModeOff(hwMgr);
}

/* Leaves only the top level enabled. With four levels, level 3 is forced and levels 0 to 2 are
   disabled. It also works straight from the lowest-forced condition, since ForceLevel enables its
   target itself. */
WM_Result ZylGlent_ForceDPMHighest(ZYM_HwMgr* hwMgr)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const uint32_t count = data->currentState.levelCount;
    /* A repeated request does nothing. Fewer than two levels leave nothing to choose from, and the
       check also keeps count - 2 from wrapping round to a huge loop limit. */
    if (data->forcedLevelState == ZylGlent_HighestForced || count < 2) {
        return WM_Result_OK;
    }
    data->forcedLevelState = ZylGlent_HighestForced;
    ForceLevel(hwMgr, count - 1, 0, count - 2);
    return WM_Result_OK;
}

/* The mirror of ZylGlent_ForceDPMHighest: with four levels, level 0 is forced and levels 1 to 3
   are disabled. */
WM_Result ZylGlent_ForceDPMLowest(ZYM_HwMgr* hwMgr)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const uint32_t count = data->currentState.levelCount;
    if (data->forcedLevelState == ZylGlent_LowestForced || count < 2) {
        return WM_Result_OK;
    }
    data->forcedLevelState = ZylGlent_LowestForced;
    ForceLevel(hwMgr, 0, 1, count - 1);
    return WM_Result_OK;
}

/* Enabling the state's levels again is enough, because ForceLevel has already left forced mode and
   the dividers were never changed. */
WM_Result ZylGlent_UnforceDPMLevels(ZYM_HwMgr* hwMgr)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const uint32_t count = data->currentState.levelCount;
    uint32_t i;
    if (data->forcedLevelState == ZylGlent_NoLevelForced || count < 2) {
        return WM_Result_OK;
    }
    data->forcedLevelState = ZylGlent_NoLevelForced;
    for (i = 0; i < count; ++i) {
        ZylGlent_PowerLevelEnable(hwMgr, i, 1);
    }
    return WM_Result_OK;
}

/* Setup. */

static TASK(TF_ZylGlent_InitializeM3ArbiterTask)
{
    (void)hwMgr;
    UNUSED();
    return WM_Result_OK;
}

/* The ACPI level has a register of its own, with the divider in bits 6:0 as in a level byte. Bit 8
   of the ACPI voltage register is cleared along with it. */
static TASK(TF_ZylGlent_ProgramAcpiPowerLevel)
{
    UNUSED();
    ZYM_ChangeRegisterBits(
        hwMgr, kAcpiLevel, 0x7Fu,
        PostDivider(hwMgr, ZylGlent_PrivateDataOf(hwMgr)->acpiLevel.engineClock));
    ZYM_ChangeRegisterBits(hwMgr, kAcpiVoltage, BIT(8), 0);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_EnableAcpiPM)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kAcpiPm, 0, BIT(1));
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_GFXActivity_SetupInterrupts)
{
    UNUSED();
    return ZylGlent_GFXActivity_SetupInterrupts(hwMgr);
}

static TASK(TF_ZylGlent_TakeDisplayPhyControl)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kDisplayPhyControl, 0, BIT(2));
    return WM_Result_OK;
}

/* The first column is an entry's condition, NULL for none, and a pair of NULLs ends the list. The
   firmware is loaded before its version is read. */
static const ZYM_MasterTableEntry kSetupAsic[] = {
    {NULL, ZylGlent_SMU_LoadFirmware},
    {NULL, ZylGlent_SMU_ReadFirmwareVersion},
    {NULL, TF_ZylGlent_InitializeM3ArbiterTask},
    {NULL, TF_ZylGlent_ProgramAcpiPowerLevel},
    {NULL, TF_ZylGlent_EnableAcpiPM},
    {NULL, TF_ZylGlent_GFXActivity_SetupInterrupts},
    {NULL, TF_ZylGlent_TakeDisplayPhyControl},
    {NULL, NULL},
};

/* Reset. */

static TASK(TF_ZylGlent_ProgramBootupState)
{
    uint32_t level;
    WM_Result result;
    UNUSED();
    result = ZylGlent_ProgramPowerLevel(hwMgr, 0, &ZylGlent_PrivateDataOf(hwMgr)->bootLevel);
    /* Only the low byte is cleared; bits 31:14 of this register hold the DC handshake timeout. */
    ZYM_ChangeRegisterBits(hwMgr, kEnabledLevels, 0xFFu, 0);
    for (level = 1; level <= ZylGlent_BoostLevelIndex; ++level) {
        ZylGlent_PowerLevelEnable(hwMgr, level, 0);
    }
    return result;
}

static TASK(TF_ZylGlent_EnablePowerLevel0)
{
    UNUSED();
    ZylGlent_PowerLevelEnable(hwMgr, 0, 1);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_SetForcedLevel0)
{
    UNUSED();
    SetForcedLevel(hwMgr, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_SetForcedModeEnabled)
{
    UNUSED();
    ForcedModeOn(hwMgr);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_WaitForLevel0)
{
    UNUSED();
    WaitForLevel0(hwMgr);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_SetForcedModeDisabled)
{
    UNUSED();
    ForcedModeOff(hwMgr);
    return WM_Result_OK;
}

/* The chip is brought to level 0 step by step: program it, enable it, force it, wait for it. The
   closing off, on, off of forced mode is the same settling sequence that ForceLevel uses. */
static const ZYM_MasterTableEntry kResetAsic[] = {
    {NULL, TF_Plimb_DisableABM},
    {NULL, TF_ZylGlent_ProgramBootupState},
    {NULL, TF_ZylGlent_EnablePowerLevel0},
    {NULL, TF_ZylGlent_SetForcedLevel0},
    {NULL, TF_ZylGlent_SetForcedModeEnabled},
    {NULL, TF_ZylGlent_WaitForLevel0},
    {NULL, TF_ZylGlent_SetForcedModeDisabled},
    {NULL, TF_ZylGlent_SetForcedModeEnabled},
    {NULL, TF_ZylGlent_SetForcedModeDisabled},
    {NULL, NULL},
};

/* Power-state change; the input is a ZYM_PowerStatePair. */

static const ZylGlentPowerState* NewState(const void* input)
{
    return ZylGlent_ConstStateOf(((const ZYM_PowerStatePair*)input)->newState);
}

static const ZylGlentPowerState* CurrentState(const void* input)
{
    return ZylGlent_ConstStateOf(((const ZYM_PowerStatePair*)input)->currentState);
}

/* An empty state yields 0 instead of wrapping, so callers that index levels with the result read
   entry 0. */
static uint32_t TopLevel(const ZylGlentPowerState* state)
{
    return state->levelCount > 0 ? state->levelCount - 1 : 0;
}

/* Reduces the masked bit to 0 or 1, whatever its position in the flags. */
static uint32_t Flag(const ZylGlentPowerState* state, uint32_t flag)
{
    return (state->flags & flag) != 0;
}

/* Updates the QVX clocks on the side of the engine-clock change given: before it when the top
 * clock drops, after it otherwise. */
static WM_Result SetQvxClocks(ZYM_HwMgr* hwMgr, const void* input, int beforeEngineClock)
{
    const ZylGlentPowerState* next = NewState(input);
    const ZylGlentPowerState* current = CurrentState(input);
    const int drops =
        next->levels[TopLevel(next)].engineClock < current->levels[TopLevel(current)].engineClock;
    /* Nothing is sent without the capability, for a state that asks for no QVX clocks, or when
       both clocks stay the same. */
    if (!ZYM_IsCapSet(hwMgr, kQvxCap) || (next->vclk == 0 && next->dclk == 0) ||
        (next->vclk == current->vclk && next->dclk == current->dclk) ||
        drops != beforeEngineClock) {
        return WM_Result_OK;
    }
    return KIVO_SetupQvxClocks(hwMgr->pKIVO, next->vclk, next->dclk);
}

static TASK(TF_ZylGlent_SetQvxClockBeforeEngineClock)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return SetQvxClocks(hwMgr, input, 1);
}

static TASK(TF_ZylGlent_SetQvxClockAfterEngineClock)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return SetQvxClocks(hwMgr, input, 0);
}

/* Copies the whole new state for the force and unforce functions. The forced mark is reset because
   TF_ZylGlent_ProgramPowerLevels enables the levels of the new state again. The later tasks still
   compare with the old state through the input pair. */
static TASK(TF_ZylGlent_UpdateCurrentState)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    data->forcedLevelState = ZylGlent_NoLevelForced;
    data->currentState = *NewState(input);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_DisableBoost)
{
    UNUSED();
    return ZylGlent_SMU_BoostStateEnable(hwMgr, 0);
}

/* Builds the boost level from the new state's top level and replaces clock, voltage index and
   power limit with the system's boost values; sleep dividers and allowGnbSlow carry over. It must
   run before the tasks that program levels, sample periods and thresholds, as they read
   boostLevel. Without the boost flag the old contents stay, and those tasks do not use them. */
static TASK(TF_ZylGlent_PatchBoostState)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const ZylGlentPowerState* next = NewState(input);
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (Flag(next, ZylGlent_BoostState)) {
        data->boostLevel = next->levels[TopLevel(next)];
        data->boostLevel.engineClock = data->sysinfo.boostEngineClock;
        data->boostLevel.vddcIndex = data->sysinfo.boostVid2bit;
        data->boostLevel.sclkTdpLimit = data->sysinfo.sclkDpmTdpLimitBoost;
    }
    return WM_Result_OK;
}

/* Handles leaving the forced NB state, before the levels change; its counterpart
   TF_ZylGlent_PostNotifyAltVddnbChange handles entering it, after they have. If the flag is the
   same in both states, neither notifies the SMU. */
static TASK(TF_ZylGlent_PreNotifyAltVddnbChange)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (Flag(CurrentState(input), ZylGlent_ForceNbPState1) &&
        !Flag(NewState(input), ZylGlent_ForceNbPState1)) {
        return ZylGlent_SMU_NotifyAltVddnb(hwMgr, 0, 0);
    }
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_PostNotifyAltVddnbChange)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (Flag(NewState(input), ZylGlent_ForceNbPState1) &&
        !Flag(CurrentState(input), ZylGlent_ForceNbPState1)) {
        return ZylGlent_SMU_NotifyAltVddnb(hwMgr, 1, 1);
    }
    return WM_Result_OK;
}

/* Programs and enables the new state's levels, then disables the surplus ones of the old state.
   One failing level does not stop the rest; the first failure is what gets returned. */
static TASK(TF_ZylGlent_ProgramPowerLevels)
{
    const ZylGlentPowerState* next = NewState(input);
    const ZylGlentPowerState* current = CurrentState(input);
    WM_Result result = WM_Result_OK;
    uint32_t i;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    for (i = 0; i < next->levelCount && i < ZylGlent_MaxLevels; ++i) {
        const WM_Result level = ZylGlent_ProgramPowerLevel(hwMgr, i, &next->levels[i]);
        result = result == WM_Result_OK ? level : result;
        ZylGlent_PowerLevelEnable(hwMgr, i, 1);
    }
    /* Continues with the same i. Going from five levels to three, the first loop handles 0 to 2
       and this one disables 3 and 4. When the state grows, it does not run. */
    for (; i < current->levelCount && i < ZylGlent_MaxLevels; ++i) {
        ZylGlent_PowerLevelEnable(hwMgr, i, 0);
    }
    /* The boost level is only programmed here, its enable bit is left alone;
       TF_ZylGlent_EnableBoost turns boost on through the SMU at the end of the list. */
    if (Flag(next, ZylGlent_BoostState)) {
        const WM_Result boost = ZylGlent_ProgramPowerLevel(
            hwMgr, ZylGlent_BoostLevelIndex, &ZylGlent_PrivateDataOf(hwMgr)->boostLevel);
        result = result == WM_Result_OK ? boost : result;
    }
    return result;
}

static TASK(TF_ZylGlent_ProgramEnabledLevels)
{
    const ZylGlentPowerState* next = NewState(input);
    const uint32_t boost = Flag(next, ZylGlent_BoostState) ? BIT(ZylGlent_BoostLevelIndex) : 0;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* Only the top level's bit and, if wanted, the boost bit are set, not one for each level: four
       levels without boost give 0x08. The mask spares the handshake timeout in the upper bits. */
    ZYM_ChangeRegisterBits(hwMgr, kEnabledLevels, 0xFFu, (BIT(TopLevel(next)) | boost) & 0xFFu);
    return WM_Result_OK;
}

/* The highest clock the state can reach. It relies on TF_ZylGlent_PatchBoostState having filled
   boostLevel for a boost state. */
static uint32_t TopOrBoostClock(ZYM_HwMgr* hwMgr, const ZylGlentPowerState* state)
{
    return Flag(state, ZylGlent_BoostState) ? ZylGlent_PrivateDataOf(hwMgr)->boostLevel.engineClock
                                            : state->levels[TopLevel(state)].engineClock;
}

static TASK(TF_ZylGlent_ProgramSamplePeriods)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const ZylGlentPowerState* next = NewState(input);
    uint32_t i;
    WM_Result result;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* The calculation runs before either period field is read, and if it fails no period register
       is written. */
    result = ZylGlent_CalculateSamplePeriods(hwMgr, TopOrBoostClock(hwMgr, next));
    if (result != WM_Result_OK) {
        return result;
    }
    /* Levels below the top share one period and the top gets its own. With four levels, 0x1D4 to
       0x1D6 take samplePeriodField and 0x1D7 takes highSamplePeriodField. */
    for (i = 0; i < TopLevel(next); ++i) {
        ZYM_WriteRegister(hwMgr, kFirstSamplePeriod + i, data->samplePeriodField);
    }
    ZYM_WriteRegister(hwMgr, kFirstSamplePeriod + TopLevel(next), data->highSamplePeriodField);
    if (Flag(next, ZylGlent_BoostState)) {
        ZYM_WriteRegister(hwMgr, kBoostSamplePeriod, data->highSamplePeriodField);
    }
    return WM_Result_OK;
}

/* Packs two percentages of the sampling window, lowering in bits 31:16 and raising in 15:0.
   Interval 500 at clock 20000 gives m = 100000; with 20 and 40 percent the halves are 20000 and
   40000, the word 0x4E209C40. The arithmetic is 32-bit, so interval times clock, and m times a
   percentage, must stay below 2^32. The mask keeps a large raising value out of the lowering half. */
static uint32_t ActivityThresholdWord(uint32_t interval, uint32_t engineClock, uint32_t lowering,
                                      uint32_t raising)
{
    const uint32_t m = interval * engineClock / 100;
    return ((m * lowering / 100) << 16) | ((m * raising / 100) & 0xFFFFu);
}

static TASK(TF_ZylGlent_ProgramActivityThresholds)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const ZylGlentPowerState* next = NewState(input);
    const uint32_t top = TopLevel(next);
    uint32_t i;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* The limit is i <= top, so even an empty state writes the threshold of level 0. The top level
       uses the interval that goes with its longer or shorter sample period, the others the common
       one. */
    for (i = 0; i <= top && i < ZylGlent_MaxLevels; ++i) {
        const uint32_t interval =
            i == top ? data->highSamplingInterval : data->activitySamplingInterval;
        ZYM_WriteRegister(
            hwMgr, kActivityThresholds[i],
            ActivityThresholdWord(interval, next->levels[i].engineClock, data->loweringThreshold[i],
                                  data->raisingThreshold[i]));
    }
    /* Boost has no percentages of its own: it takes those of the top level and applies them to the
       boost clock. */
    if (Flag(next, ZylGlent_BoostState)) {
        ZYM_WriteRegister(
            hwMgr, kActivityThresholds[ZylGlent_BoostLevelIndex],
            ActivityThresholdWord(data->highSamplingInterval, data->boostLevel.engineClock,
                                  data->loweringThreshold[top], data->raisingThreshold[top]));
    }
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_ForceNbPState)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* Bit 31 is written either way, so a state without the flag also releases a force left by the
       previous one. Under driverNbpsPolicyDisable the bit is left untouched. */
    if (ZylGlent_PrivateDataOf(hwMgr)->driverNbpsPolicyDisable == 0) {
        ZYM_ChangeRegisterBits(hwMgr, kDpmControl, kForceNbPState,
                               Flag(NewState(input), ZylGlent_ForceNbPState1) ? kForceNbPState : 0);
    }
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_EnableBoost)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return Flag(NewState(input), ZylGlent_BoostState) ? ZylGlent_SMU_BoostStateEnable(hwMgr, 1)
                                                      : WM_Result_OK;
}

/* Level 0 is forced and reached before the level registers are rewritten, and forced mode ends
   only after thresholds and NB state are in place. Boost is off during all of this. Moving
   TF_ZylGlent_WaitForLevel0 behind the programming would change the registers of a level that may
   still be in use. */
static const ZYM_MasterTableEntry kSetPowerState[] = {
    {ZYM_IfNotCap_2_4, TF_ZylGlent_SetQvxClockBeforeEngineClock},
    {NULL, TF_ZylGlent_UpdateCurrentState},
    {ZYM_IfDPMAndCap_2_18, TF_ZylGlent_DisableBoost},
    {ZYM_IfDPMAndCap_2_18, TF_ZylGlent_PatchBoostState},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_PreNotifyAltVddnbChange},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_EnablePowerLevel0},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_SetForcedLevel0},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_SetForcedModeEnabled},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_WaitForLevel0},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_ProgramPowerLevels},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_ProgramEnabledLevels},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_ProgramSamplePeriods},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_ProgramActivityThresholds},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_ForceNbPState},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_SetForcedModeDisabled},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_SetForcedModeEnabled},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_SetForcedModeDisabled},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_PostNotifyAltVddnbChange},
    {ZYM_IfDPMAndCap_2_18, TF_ZylGlent_EnableBoost},
    {ZYM_IfNotCap_2_4, TF_ZylGlent_SetQvxClockAfterEngineClock},
    {NULL, NULL},
};

static TASK(TF_ZylGlent_SetPCIeLaneWidth)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* The input points to the lane count; without an input, 0 is passed on. */
    return WM_Pindle_SetPCIeLaneWidth(hwMgr, input != NULL ? *(const uint32_t*)input : 0);
}

static const ZYM_MasterTableEntry kSetPCIeLaneWidth[] = {
    {NULL, TF_ZylGlent_SetPCIeLaneWidth},
    {NULL, NULL},
};

/* Dynamic state management. */

static TASK(TF_ZylGlent_CheckDPMStopped)
{
    UNUSED();
    return (ZYM_ReadRegister(hwMgr, kDpmControl) & kDpmRunning) != 0 ? kStopTable : WM_Result_OK;
}

static TASK(TF_ZylGlent_CheckDPMRunning)
{
    UNUSED();
    return (ZYM_ReadRegister(hwMgr, kDpmControl) & kDpmRunning) == 0 ? kStopTable : WM_Result_OK;
}

/* Only level 0 needs a period at this point, as TF_ZylGlent_ProgramBootupState has disabled the
   others. */
static TASK(TF_ZylGlent_InitSamplePeriod)
{
    UNUSED();
    ZYM_WriteRegister(hwMgr, kFirstSamplePeriod,
                      ZylGlent_PrivateDataOf(hwMgr)->highSamplePeriodField);
    return WM_Result_OK;
}

/* Bit 4 stays set while the trend filters and the first threshold are written;
   TF_ZylGlent_StartActivityMonitor clears it afterwards. */
static TASK(TF_ZylGlent_ResetActivityMonitor)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kActivityMonitor, 0, BIT(4));
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_ProgramTrendCoefficients)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    uint32_t i;
    UNUSED();
    for (i = 0; i < ZylGlent_TrendCoefficients; ++i) {
        /* Each filter register holds two 10-bit coefficients, up in bits 9:0 and down in bits
           19:10. */
        ZYM_ChangeRegisterBits(hwMgr, kFirstTrendFilter + i, 0xFFFFFu,
                               (data->upTrendCoefficients[i] & 0x3FFu) |
                                   (data->downTrendCoefficients[i] & 0x3FFu) << 10);
    }
    /* Bit 5 turns trend detection on for any nonzero setting, and bit 6 picks the mode: clear for
       1, set for 2. With 0 or another value bit 6 keeps its state. */
    ZYM_ChangeRegisterBits(hwMgr, kActivityMonitor, BIT(5), data->trendDetection != 0 ? BIT(5) : 0);
    if (data->trendDetection == 1) {
        ZYM_ChangeRegisterBits(hwMgr, kActivityMonitor, BIT(6), 0);
    } else if (data->trendDetection == 2) {
        ZYM_ChangeRegisterBits(hwMgr, kActivityMonitor, 0, BIT(6));
    }
    return WM_Result_OK;
}

/* Leaves 0x0000FFFF in level 0's threshold: in the layout of ActivityThresholdWord, the largest
   raising value and a lowering value of 0. The next state change replaces it. */
static TASK(TF_ZylGlent_ProgramBootupActivityThreshold)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kActivityThresholds[0], 0, 0xFFFFu);
    ZYM_ChangeRegisterBits(hwMgr, kActivityThresholds[0], 0xFFFF0000u, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_StartActivityMonitor)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kActivityMonitor, BIT(4), 0);
    return WM_Result_OK;
}

/* Both outputs are cleared first, so they are defined even if the calculation leaves them alone.
   The shift is the width of the caller's period field, and the masks must agree: 16 goes with
   0xFFFF, 14 with 0x3FFF. */
static void PeriodOf(uint32_t interval, uint32_t shift, uint32_t* period, uint32_t* unit)
{
    *period = 0;
    *unit = 0;
    WM_CalculatePeriodAndUnit(interval, kReferenceClock, shift, period, unit);
}

static TASK(TF_ZylGlent_ProgramThrottlePeriod)
{
    uint32_t period;
    uint32_t unit;
    UNUSED();
    PeriodOf(ZylGlent_PrivateDataOf(hwMgr)->thermalAutoThrottlingDelay, 16, &period, &unit);
    /* Period in bits 18:3, unit in bits 26:19. Bits 2:0 belong to
       TF_ZylGlent_ProgramLevelEnterState and are left out of the mask. */
    ZYM_ChangeRegisterBits(hwMgr, kThrottle, 0x07FFFFF8u,
                           (period & 0xFFFFu) << 3 | (unit & 0xFFu) << 19);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_ProgramThrottleThreshold)
{
    /* The sum is cut to eight bits: a setting of 100 gives 149, or 0x95, while anything above 206
       wraps round. Bit 16 is cleared together with the field. */
    const uint32_t threshold =
        (ZylGlent_PrivateDataOf(hwMgr)->thermalAutoThrottlingThreshold + 49) & 0xFFu;
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kDpmControl, kThrottleThresholdMask | BIT(16), threshold << 8);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_ProgramDcHandshakeTimeout)
{
    uint32_t period;
    uint32_t unit;
    UNUSED();
    PeriodOf(ZylGlent_PrivateDataOf(hwMgr)->dcDpmHandshakeTimeout, 14, &period, &unit);
    /* Period in bits 27:14, unit in bits 31:28, above the enabled-levels byte in the same
       register. */
    ZYM_ChangeRegisterBits(hwMgr, kEnabledLevels, 0xFFFFC000u,
                           (period & 0x3FFFu) << 14 | (unit & 0xFu) << 28);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_ProgramLevelEnterState)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kThrottle, 0x7u, 0);
    return WM_Result_OK;
}

/* Sets the enable first and then clears the power-down bit; TF_ZylGlent_DisableVoltageScaling
   undoes the two steps in reverse order. */
static TASK(TF_ZylGlent_EnableVoltageScaling)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kVoltageIndices, 0, BIT(16));
    ZYM_ChangeRegisterBits(hwMgr, kPowerDown, BIT(3), 0);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_ProgramStaticScreenPeriod)
{
    uint32_t period;
    uint32_t unit;
    UNUSED();
    PeriodOf(ZylGlent_PrivateDataOf(hwMgr)->staticScreenThreshold, 16, &period, &unit);
    ZYM_WriteRegister(hwMgr, kStaticScreen, (unit & 0xFu) << 16 | (period & 0xFFFFu));
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_ProgramVotingRights)
{
    UNUSED();
    ZYM_WriteRegister(hwMgr, kVotingRights, ZylGlent_PrivateDataOf(hwMgr)->votingRightsClients);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_OverrideNbThermalEvents)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kDpmControl, 0, kNbThermalEvents);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_StartDPM)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kDpmControl, 0, kDpmRunning);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_EnableSclkDeepSleep)
{
    const uint32_t threshold = ZylGlent_PrivateDataOf(hwMgr)->sclkDeepSleepThreshold;
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kDeepSleep2, 0xF00u, 0xF1u);
    /* The threshold is a 12-bit field in bits 15:4, so larger values are held at 4095 rather than
       cut off. Bit 31 is not set here; ProgramSleepDividers controls it. */
    ZYM_ChangeRegisterBits(hwMgr, kDeepSleep, BIT(3) | 0xFFF0u,
                           (threshold < 4095 ? threshold : 4095) << 4);
    return WM_Result_OK;
}

/* Periods, thresholds and votes are all written before TF_ZylGlent_StartDPM sets the running bit.
   Deep sleep and the boost timer follow only after level 0 has been reached. */
static const ZYM_MasterTableEntry kEnableDynamicStateManagement[] = {
    {NULL, TF_ZylGlent_CheckDPMStopped},
    {NULL, TF_ZylGlent_ProgramBootupState},
    {NULL, TF_ZylGlent_InitSamplePeriod},
    {NULL, TF_ZylGlent_ResetActivityMonitor},
    {NULL, TF_ZylGlent_ProgramTrendCoefficients},
    {NULL, TF_ZylGlent_ProgramBootupActivityThreshold},
    {NULL, TF_ZylGlent_StartActivityMonitor},
    {ZYM_IfCap_2_8, TF_ZylGlent_ProgramThrottlePeriod},
    {ZYM_IfCap_2_8, TF_ZylGlent_ProgramThrottleThreshold},
    {NULL, TF_ZylGlent_ProgramDcHandshakeTimeout},
    {NULL, TF_ZylGlent_ProgramLevelEnterState},
    {NULL, TF_ZylGlent_EnableVoltageScaling},
    {NULL, TF_ZylGlent_ProgramStaticScreenPeriod},
    {NULL, TF_ZylGlent_ProgramVotingRights},
    {NULL, TF_ZylGlent_OverrideNbThermalEvents},
    {NULL, TF_ZylGlent_StartDPM},
    {NULL, TF_ZylGlent_WaitForLevel0},
    {ZYM_IfCap_2_6, TF_ZylGlent_EnableSclkDeepSleep},
    {ZYM_IfDPMAndCap_2_18, ZylGlent_SMU_EnableBoostTimer},
    {NULL, NULL},
};

static TASK(TF_ZylGlent_DisableSclkDeepSleep)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kDeepSleep, kDeepSleepEnable, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_ClearVotingRights)
{
    UNUSED();
    ZYM_WriteRegister(hwMgr, kVotingRights, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_StopDPM)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kDpmControl, kDpmRunning, 0);
    return WM_Result_OK;
}

static TASK(TF_ZylGlent_DisableVoltageScaling)
{
    UNUSED();
    ZYM_ChangeRegisterBits(hwMgr, kPowerDown, 0, BIT(3));
    ZYM_ChangeRegisterBits(hwMgr, kVoltageIndices, BIT(16), 0);
    return WM_Result_OK;
}

/* Deep sleep and the votes go first, then level 0 is awaited, and only then is the running bit
   cleared. Voltage scaling stays on until DPM has stopped. */
static const ZYM_MasterTableEntry kDisableDynamicStateManagement[] = {
    {NULL, TF_ZylGlent_CheckDPMRunning},
    {ZYM_IfCap_2_6, TF_ZylGlent_DisableSclkDeepSleep},
    {NULL, TF_ZylGlent_ClearVotingRights},
    {NULL, TF_ZylGlent_WaitForLevel0},
    {NULL, TF_ZylGlent_StopDPM},
    {NULL, TF_ZylGlent_DisableVoltageScaling},
    {NULL, NULL},
};

static TASK(TF_ZylGlent_UpdateABMPipe)
{
    UNUSED();
    return Plimb_UpdateABMPipe(hwMgr);
}

static const ZYM_MasterTableEntry kDisplayConfigurationChanged[] = {
    {ZYM_IfCap_1_17, TF_ZylGlent_UpdateABMPipe},
    {NULL, NULL},
};

/* The lists are static; these masters, declared in glent_dpm.h, are the way other code reaches
   them. */
ZYM_MASTER_TABLE(ZylGlent_SetupAsicMaster, kSetupAsic);
ZYM_MASTER_TABLE(ZylGlent_ResetAsicMaster, kResetAsic);
ZYM_MASTER_TABLE(ZylGlent_SetPowerStateMaster, kSetPowerState);
ZYM_MASTER_TABLE(ZylGlent_SetPCIeLaneWidthMaster, kSetPCIeLaneWidth);
ZYM_MASTER_TABLE(ZylGlent_EnableDynamicStateManagementMaster, kEnableDynamicStateManagement);
ZYM_MASTER_TABLE(ZylGlent_DisableDynamicStateManagementMaster, kDisableDynamicStateManagement);
ZYM_MASTER_TABLE(ZylGlent_DisplayConfigurationChangedMaster, kDisplayConfigurationChanged);
#undef MASTER
