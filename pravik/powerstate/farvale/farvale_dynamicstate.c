/*
 * Fits the performance levels of a power state to the rules of the board and derives the SMC's
 * activity thresholds from them. The adjust rules are shared code working on Jostra levels, so the
 * Farvale levels are copied into that form, adjusted as a whole array and copied back. Signed
 * clock margins, read at start-up into the private record, are added by a separate step. The
 * thresholds come last in the path, as they are computed from the engine clocks the state then
 * holds.
 */
#include "pravik/powerstate/farvale/farvale_dynamicstate.h"

#include "pravik/powerstate/common/level_adjust_rules.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmsetup_adjustlists.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"

static const char kModule[] = "farvale_dynamicstate";

/* kMostThresholdLevels sizes the work arrays of the threshold code and is the limit it checks; the
   assertion text there spells out the same limit as 9. */
enum {
    kMostThresholdLevels = 8,
    kMclkSclkRatio = 3,
    kSclkMclkDelta = 12500,
    kVddcVddciDelta = 200,
    kMinimumVddcForPCIeGen2 = 900
};

WM_Result ZylFarvale_InitializeDynamicStateAdjustmentRuleSettings(ZYM_HwMgr* hwMgr)
{
    /* Kept static because the table is constant; its length is fixed by ZYM_NORDOLevels. */
    static const ZYM_NORDOPowerLevelEntry kNORDOLevelVoltages[ZYM_NORDOLevels] = {
        {1, 0}, {2, 720}, {3, 810}, {4, 900}};
    /* The voltages are installed only after the clock list succeeded, and the first failure is
       returned. ZylFarvale_UnInitialize releases both lists. */
    const WM_Result result = ZYM_InstallValidSclkValues(hwMgr);
    return result != WM_Result_OK ? result : ZYM_InstallNORDOVoltages(hwMgr, kNORDOLevelVoltages);
}

static ZylJostraPerformanceLevel RuleLevelOf(const ZylFarvalePerformanceLevel* level)
{
    /* The initializer is positional, so it depends on the member order of
       ZylJostraPerformanceLevel. The last member has no Farvale source and is 0. */
    const ZylJostraPerformanceLevel rule = {level->memoryClock,
                                            level->engineClock,
                                            level->vddc,
                                            level->vddci,
                                            level->backBias,
                                            level->pcieGen2,
                                            0};
    return rule;
}

static void TakeRuleLevel(const ZylJostraPerformanceLevel* rule, ZylFarvalePerformanceLevel* level)
{
    /* backBias is handed to the rules but not taken back, so a level keeps its own value whatever
       the rules do to the copy. */
    level->memoryClock = rule->memoryClock;
    level->engineClock = rule->engineClock;
    level->vddc = rule->vddc;
    level->vddci = rule->vddci;
    level->pcieGen2 = rule->pcieGen2;
}

void ZylFarvale_AdjustLevels(ZYM_HwMgr* hwMgr, ZylFarvalePowerState* state)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    /* Limits the count to the size of the local array; levels beyond ZylFarvale_MaxLevels would be
       left unadjusted. */
    const uint32_t count = state->performanceLevelCount < ZylFarvale_MaxLevels
                               ? state->performanceLevelCount
                               : ZylFarvale_MaxLevels;
    const ZYM_LevelAdjustSettings settings = {kMclkSclkRatio,
                                              kSclkMclkDelta,
                                              kVddcVddciDelta,
                                              kMinimumVddcForPCIeGen2,
                                              &data->vddcVoltageTable,
                                              &data->vddciVoltageTable,
                                              0};
    ZylJostraPerformanceLevel levels[ZylFarvale_MaxLevels];
    uint32_t i;
    /* An empty state is left untouched, dcCompatible included. */
    if (count == 0) {
        return;
    }
    /* All levels are converted before the rules run, because the rules get the whole array at once
       rather than one level at a time. */
    for (i = 0; i < count; ++i) {
        levels[i] = RuleLevelOf(&state->performanceLevels[i]);
    }
    state->dcCompatible = ZYM_ApplyLevelAdjustRulesToAll(hwMgr, &settings, levels, count, 1);
    for (i = 0; i < count; ++i) {
        TakeRuleLevel(&levels[i], &state->performanceLevels[i]);
    }
}

WM_Result ZylFarvale_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* requested,
                                           const ZYM_PowerState* current)
{
    (void)current;
    ZylFarvale_AdjustLevels(hwMgr, ZylFarvale_StateOf(requested));
    return WM_Result_OK;
}

static uint32_t WithMargin(uint32_t clock, int32_t margin)
{
    /* Summed in 64 bits so that the margin keeps its sign: clock 80000 with margin -500 gives
       79500. */
    return (uint32_t)((int64_t)clock + margin);
}

WM_Result ZylFarvale_ApplyClockMargins(ZYM_HwMgr* hwMgr, ZYM_PowerState* state)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    ZylFarvalePowerState* levels = ZylFarvale_StateOf(state);
    uint32_t i;
    /* The margins are added in place, so running this twice on one state adds them twice. */
    for (i = 0; i < levels->performanceLevelCount && i < ZylFarvale_MaxLevels; ++i) {
        ZylFarvalePerformanceLevel* level = &levels->performanceLevels[i];
        level->engineClock = WithMargin(level->engineClock, data->engineClockMargin);
        level->memoryClock = WithMargin(level->memoryClock, data->memoryClockMargin);
    }
    return WM_Result_OK;
}

/* Activity thresholds. */

/* The activity target between level i and the next. */
static uint32_t TargetOf(ZYM_HwMgr* hwMgr, uint32_t i)
{
    /* Targets for levels 0, 1 and 2 are 1000, 2000, 3000 without QVX; with it 2000, 10000, 18000
       under capability 2:23 and 2000, 4000, 6000 otherwise. The flag must already describe the
       state being prepared. */
    if (!ZylFarvale_PrivateDataOf(hwMgr)->qvxActiveInNewState) {
        return 1000 * (i + 1);
    }
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 23)) ? (8 * i + 2) * 1000 : (2 * i + 2) * 1000;
}

WM_Result ZylFarvale_PopulateSMCThresholds(ZYM_HwMgr* hwMgr, const ZylFarvalePowerState* state,
                                           ZylFarvaleSmcSwState* smcState)
{
    const ZYM_DpmRecord* jostra = &ZylFarvale_PrivateDataOf(hwMgr)->jostra;
    const uint32_t count = state->performanceLevelCount;
    const uint32_t hysteresis = jostra->activityHysteresis;
    uint32_t words[kMostThresholdLevels];
    uint32_t clocks[kMostThresholdLevels];
    uint32_t targets[kMostThresholdLevels];
    /* Only holds pointers to clocks and targets; both are filled further down, before the call
       that reads them. */
    const WM_ActivityLevels levels = {count,      clocks,      targets,
                                      hysteresis, jostra->bsp, jostra->pbsp};
    uint32_t fallbacks;
    uint32_t i;
    /* Must come before any array is filled: 8 levels fit, 9 are refused. */
    if (count > kMostThresholdLevels) {
        WM_AssertionFailed("(powerState->performanceLevelCount < 9)",
                           "Too many performance levels!", kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    /* With no second level there is nothing to move between, so level 0 gets the fixed word 0xFFFF
       and no thresholds are computed. */
    if (count < 2) {
        smcState->levels[0].aT = ZYM_ByteSwap32(0x0000FFFFu);
        return WM_Result_OK;
    }
    for (i = 0; i < count; ++i) {
        clocks[i] = state->performanceLevels[i].engineClock;
        targets[i] = TargetOf(hwMgr, i);
    }
    /* fallbacks is a bit mask, and each round clears its lowest set bit, so there is one warning
       per bit: 5 becomes 4, then 0, two warnings. The words are still used afterwards. */
    for (fallbacks = WM_ActivityThresholdWords(&levels, words); fallbacks != 0;
         fallbacks &= fallbacks - 1) {
        WM_Warning("FALSE", "Could not calculate correct activity threshold values!", kModule,
                   __LINE__, __func__);
    }
    /* Words go to the SMC big-endian, hence the swap here and in the single-level case. */
    for (i = 0; i < count; ++i) {
        smcState->levels[i].aT = ZYM_ByteSwap32(words[i]);
    }
    return WM_Result_OK;
}
