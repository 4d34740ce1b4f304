/*
 * Brings the clocks and voltages of a power state into line with the chip's rules. The levels are
 * copied into the Jostra level layout, adjusted in place by the shared Ambrel rule code, and
 * copied back into the state. The voltage tables and clock margins come from the private data, so
 * that must be filled before a state is adjusted. A separate step adds the clock margins to a
 * state's levels.
 */
#include "pravik/powerstate/farvale_dynamicstate.h"

#include "pravik/powerstate/ambrel_dynamicstate.h"
#include "pravik/powerstate/farvale_parts.h"

enum {
    kMclkSclkRatio = 3,
    kSclkMclkDelta = 12500,
    kVddcVddciDelta = 200,
    kMinimumVddcForPCIeGen2 = 900
};

/* The engine clock values are installed first; if that fails, its result is returned and the
   voltages are not installed. */
WM_Result ZylFarvale_InitializeDynamicStateAdjustmentRuleSettings(ZYM_HwMgr* hwMgr)
{
    static const ZYM_NORDOPowerLevelEntry kNORDOLevelVoltages[ZylAmbrel_NORDOLevels] = {
        {1, 0}, {2, 720}, {3, 810}, {4, 900}};
    const WM_Result result = ZylAmbrel_InstallValidSclkValues(hwMgr);
    return result != WM_Result_OK ? result
                                  : ZylAmbrel_InstallNORDOVoltages(hwMgr, kNORDOLevelVoltages);
}

/* Positional, so the order must follow the Jostra level's fields. The last field has no source in
   a Farvale level and is set to 0. */
static ZylJostraPerformanceLevel RuleLevelOf(const ZylFarvalePerformanceLevel* level)
{
    const ZylJostraPerformanceLevel rule = {level->memoryClock,
                                            level->engineClock,
                                            level->vddc,
                                            level->vddci,
                                            level->backBias,
                                            level->pcieGen2,
                                            0};
    return rule;
}

/* Copies back five fields; backBias is an input to the rules and the state keeps its own value. */
static void TakeRuleLevel(const ZylJostraPerformanceLevel* rule, ZylFarvalePerformanceLevel* level)
{
    level->memoryClock = rule->memoryClock;
    level->engineClock = rule->engineClock;
    level->vddc = rule->vddc;
    level->vddci = rule->vddci;
    level->pcieGen2 = rule->pcieGen2;
}

void ZylFarvale_AdjustLevels(ZYM_HwMgr* hwMgr, ZylFarvalePowerState* state)
{
    const ZylFarvalePrivateData* data = ZylFarvale_DataOf(hwMgr);
    /* The count is capped to the size of the local array, so levels beyond ZylFarvale_MaxLevels
       are neither read nor changed. */
    const uint32_t count = state->performanceLevelCount < ZylFarvale_MaxLevels
                               ? state->performanceLevelCount
                               : ZylFarvale_MaxLevels;
    const ZylAmbrelAdjustSettings settings = {kMclkSclkRatio,          kSclkMclkDelta,
                                              kVddcVddciDelta,         kMinimumVddcForPCIeGen2,
                                              &data->vddcVoltageTable, &data->vddciVoltageTable};
    ZylJostraPerformanceLevel levels[ZylFarvale_MaxLevels];
    ZylAmbrelAdjustLevels view;
    uint32_t i;
    /* An empty state is left as it is, dcCompatible included. Without this return, count - 1 below
       would wrap to a huge index. */
    if (count == 0) {
        return;
    }
    for (i = 0; i < count; ++i) {
        levels[i] = RuleLevelOf(&state->performanceLevels[i]);
    }
    view.levels = levels;
    view.count = count;
    /* The last level is named as the memory source: with three levels this is index 2. */
    view.memorySource = count - 1;
    view.pooledLevels = count;
    view.fixedMemoryClock = 0;
    view.emptyTableClearsVoltage = 1;
    /* The rules work on the local copies, so the loop below is needed for the state to see the
       changes. */
    state->dcCompatible = ZylAmbrel_ApplyAdjustRulesToLevels(hwMgr, &settings, &view);
    for (i = 0; i < count; ++i) {
        TakeRuleLevel(&levels[i], &state->performanceLevels[i]);
    }
}

/* Changes the requested state in place and does not look at the current one. */
WM_Result ZylFarvale_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* requested,
                                           const ZYM_PowerState* current)
{
    (void)current;
    ZylFarvale_AdjustLevels(hwMgr, ZylFarvale_PartOf(requested));
    return WM_Result_OK;
}

/* The sum is formed in 64 bits so that a negative margin subtracts: 80000 with a margin of -5000
   gives 75000. */
static uint32_t WithMargin(uint32_t clock, int32_t margin)
{
    return (uint32_t)((int64_t)clock + margin);
}

/* The margins are added to the stored clocks, so a second call on the same state would add them
   again. */
WM_Result ZylFarvale_ApplyClockMargins(ZYM_HwMgr* hwMgr, ZYM_PowerState* state)
{
    const ZylFarvalePrivateData* data = ZylFarvale_DataOf(hwMgr);
    ZylFarvalePowerState* levels = ZylFarvale_PartOf(state);
    uint32_t i;
    for (i = 0; i < levels->performanceLevelCount && i < ZylFarvale_MaxLevels; ++i) {
        ZylFarvalePerformanceLevel* level = &levels->performanceLevels[i];
        level->engineClock = WithMargin(level->engineClock, data->engineClockMargin);
        level->memoryClock = WithMargin(level->memoryClock, data->memoryClockMargin);
    }
    return WM_Result_OK;
}
