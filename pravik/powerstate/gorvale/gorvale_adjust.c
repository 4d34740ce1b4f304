/*
 * Adjusts the performance levels of a Gorvale power state before use. The VDDC values are first
 * put in order, then the levels are copied into the shared rule format, run through the common
 * rules with the QVN voltage as the floor, and copied back. Separate entry points add the user
 * clock margins and cap a QVN voltage by the leakage table. Loops over levels or leakage entries
 * are bounded by the array capacity as well as by the stored count.
 */
#include "pravik/powerstate/gorvale/gorvale_adjust.h"

#include "pravik/powerstate/common/level_adjust_rules.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmsetup_adjustlists.h"
#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "gorvale_dynamicstate";

enum { kMclkSclkRatio = 4, kSclkMclkDelta = 15000, kVddcVddciDelta = 200 };

WM_Result ZylGorvale_InitializeDynamicStateAdjustmentRuleSettings(ZYM_HwMgr* hwMgr)
{
    /* Each entry pairs a NORDO level with its VDDC; level 1 carries 0. */
    static const ZYM_NORDOPowerLevelEntry kNORDOLevelVoltages[ZYM_NORDOLevels] = {
        {1, 0}, {2, 720}, {3, 810}, {4, 900}};
    return ZYM_InstallNORDOVoltages(hwMgr, kNORDOLevelVoltages);
}

/* A higher level never has a lower VDDC than the one below: from the top down, a level above
 * the next takes the next one's. */
static void OrderVoltagesFromTheTop(ZylGorvalePerformanceLevel* levels, uint32_t count)
{
    uint32_t i;
    /* Starts at the second highest level and ends at level 0. Going downwards lets a lowered value
       carry on: 1100, 1050, 1000 becomes 1000 at all three levels. The count must be at least 1,
       since count - 1 would wrap for 0; ZylGorvale_AdjustLevels returns before that. */
    for (i = count - 1; i-- > 0;) {
        if (levels[i].vddc > levels[i + 1].vddc) {
            WM_Warning(
                "(hwState->performanceLevels[i].vddc <= "
                "hwState->performanceLevels[(i + 1)].vddc)",
                "High state vddc is replaced with medium state", kModule, __LINE__, __func__);
            levels[i].vddc = levels[i + 1].vddc;
        }
    }
}

/* The lowest VDDC the QVN clocks of the request need, at most the lowest leakage voltage. */
static uint32_t QvnMinimumVddc(ZYM_HwMgr* hwMgr, ZylGorvalePowerState* state)
{
    const ZylGorvaleLeakageVoltageTable* leakage = &ZylGorvale_PrivateDataOf(hwMgr)->leakageVoltage;
    uint32_t voltage = 0;
    uint32_t i;
    /* Besides feeding the lookup, this records the requested clocks in the state itself, so the
       call changes the state as well as returning a voltage. */
    state->QvnClocks.EVCLK = hwMgr->mmClockRequest[0];
    state->QvnClocks.ECCLK = hwMgr->mmClockRequest[1];
    ZYM_GetQVNVoltage(hwMgr, state->QvnClocks.EVCLK, state->QvnClocks.ECCLK, &voltage);
    /* Takes the smallest of the looked-up voltage and the table entries: 1000 against 950 and 1050
       gives 950. An empty table leaves the voltage as looked up. */
    for (i = 0; i < leakage->count && i < GORVALE_LEAKAGE_VOLTAGES; ++i) {
        if (leakage->entries[i].voltage < voltage) {
            voltage = leakage->entries[i].voltage;
        }
    }
    return voltage;
}

/* Only the two clocks and two voltages go through the rules; the last three fields are zero.
   TakeRuleLevel brings back the same four, so other fields of the Gorvale level keep their values. */
static ZylJostraPerformanceLevel RuleLevelOf(const ZylGorvalePerformanceLevel* level)
{
    const ZylJostraPerformanceLevel rule = {
        level->memoryClock, level->engineClock, level->vddc, level->vddci, 0, 0, 0};
    return rule;
}

static void TakeRuleLevel(const ZylJostraPerformanceLevel* rule, ZylGorvalePerformanceLevel* level)
{
    level->memoryClock = rule->memoryClock;
    level->engineClock = rule->engineClock;
    level->vddc = rule->vddc;
    level->vddci = rule->vddci;
}

void ZylGorvale_AdjustLevels(ZYM_HwMgr* hwMgr, ZylGorvalePowerState* state)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    /* Clamped because the copies below go into a local array of that fixed size. */
    const uint32_t count = state->performanceLevelCount < GORVALE_MAX_HARDWARE_POWERLEVELS
                               ? state->performanceLevelCount
                               : GORVALE_MAX_HARDWARE_POWERLEVELS;
    ZYM_LevelAdjustSettings settings = {kMclkSclkRatio,
                                        kSclkMclkDelta,
                                        kVddcVddciDelta,
                                        0,
                                        &data->vddcVoltageTable,
                                        &data->vddciVoltageTable,
                                        0};
    ZylJostraPerformanceLevel levels[GORVALE_MAX_HARDWARE_POWERLEVELS];
    uint32_t i;
    if (count == 0) {
        return;
    }
    /* Must come before the copy into the rule levels, or the rules would work on the unordered
       voltages. */
    OrderVoltagesFromTheTop(state->performanceLevels, count);
    settings.minimumVddc = QvnMinimumVddc(hwMgr, state);
    for (i = 0; i < count; ++i) {
        levels[i] = RuleLevelOf(&state->performanceLevels[i]);
    }
    state->dcCompatible = ZYM_ApplyLevelAdjustRulesToAll(hwMgr, &settings, levels, count, 0);
    for (i = 0; i < count; ++i) {
        TakeRuleLevel(&levels[i], &state->performanceLevels[i]);
    }
}

WM_Result ZylGorvale_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* requested,
                                           const ZYM_PowerState* current)
{
    (void)current;
    ZylGorvale_AdjustLevels(hwMgr, ZylGorvale_StateOf(requested));
    return WM_Result_OK;
}

/* The clock moved by the margin, held within 0 and the largest clock. */
static uint32_t WithMargin(uint32_t clock, int32_t margin)
{
    /* Computed in 64 bits so that neither end wraps: 1000 with a margin of -1500 gives -500 and is
       held at 0, while a sum above UINT32_MAX is held there. */
    const int64_t moved = (int64_t)clock + margin;
    return moved < 0 ? 0 : moved > (int64_t)UINT32_MAX ? UINT32_MAX : (uint32_t)moved;
}

WM_Result ZylGorvale_ApplyClockMargins(ZYM_HwMgr* hwMgr, ZYM_PowerState* state)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    ZylGorvalePowerState* part = ZylGorvale_StateOf(state);
    uint32_t i;
    for (i = 0; i < part->performanceLevelCount && i < GORVALE_MAX_HARDWARE_POWERLEVELS; ++i) {
        ZylGorvalePerformanceLevel* level = &part->performanceLevels[i];
        /* The margins are added in place, so a second call on the same state would add them again. */
        level->engineClock = WithMargin(level->engineClock, data->engineClockMarginSigned);
        level->memoryClock = WithMargin(level->memoryClock, data->memoryClockMarginSigned);
    }
    return WM_Result_OK;
}

uint32_t ZylGorvale_AdjustQVNVoltage(ZYM_HwMgr* hwMgr, uint32_t voltage)
{
    const ZylGorvaleLeakageVoltageTable* leakage = &ZylGorvale_PrivateDataOf(hwMgr)->leakageVoltage;
    uint32_t highest = 0;
    uint32_t i;
    /* Without this return, an empty table would leave the highest at 0 and force the result to 0. */
    if (leakage->count == 0) {
        return voltage;
    }
    for (i = 0; i < leakage->count && i < GORVALE_LEAKAGE_VOLTAGES; ++i) {
        if (leakage->entries[i].voltage > highest) {
            highest = leakage->entries[i].voltage;
        }
    }
    /* Caps by the highest entry, where QvnMinimumVddc caps by the lowest: 1100 against 950 and
       1050 gives 1050 here. */
    return voltage < highest ? voltage : highest;
}
