/*
 * Adjusts an array of performance levels in place, running the rules in a fixed order because each
 * builds on the one before. Levels are first clamped on battery, then the lowest level is settled,
 * the higher ones are raised to follow it, and each level's clocks are brought into proportion.
 * Voltages come last, since they are looked up from the final clocks. Clock changes go through one
 * lookup that picks a listed clock and caps it at the limit for the current power source. The
 * result tells whether the finished levels also fit the battery voltage limit.
 */
#include "pravik/powerstate/common/level_adjust_rules.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "level_adjust_rules";

enum { kRaiseEngineClock = 1 };

/* Clock pairs the hardware cannot run, and what to do about them. */
static const struct {
    uint32_t engineClock;
    uint32_t memoryClock;
    uint32_t action;
} kBlacklist[] = {
    {10000, 30000, kRaiseEngineClock},
    {15000, 30000, kRaiseEngineClock},
    {20000, 30000, kRaiseEngineClock},
    {25000, 30000, kRaiseEngineClock},
};

static uint32_t Max(uint32_t a, uint32_t b)
{
    return a > b ? a : b;
}

static uint32_t Min(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

uint32_t ZylAmbrel_FindValidClock(const ZYM_ClockArray* clocks, uint32_t maximum,
                                  uint32_t requested)
{
    const uint32_t* entries;
    uint32_t i;
    if (clocks == NULL || clocks->count == 0) {
        /* With no list there is nothing to round up to, so the request itself is used, still
           capped. */
        return Min(requested, maximum);
    }
    entries = ZYM_ClockArrayEntries(clocks);
    for (i = 0; i < clocks->count; ++i) {
        /* The list has to ascend for the first match to be the nearest one. The cap comes after
           the match, so the answer need not be a listed clock: with 30000, 50000 and 80000 listed,
           a request of 55000 finds 80000, and a maximum of 60000 turns that into 60000. */
        if (entries[i] >= requested) {
            return Min(entries[i], maximum);
        }
    }
    return Min(entries[clocks->count - 1], maximum);
}

static int Blacklisted(uint32_t engineClock, uint32_t memoryClock)
{
    size_t i;
    for (i = 0; i < sizeof kBlacklist / sizeof kBlacklist[0]; ++i) {
        /* Both clocks must match exactly: 10000 with 30000 is a listed pair, 12000 with 30000 is
           not. */
        if (kBlacklist[i].engineClock == engineClock && kBlacklist[i].memoryClock == memoryClock) {
            return kBlacklist[i].action == kRaiseEngineClock;
        }
    }
    return 0;
}

void ZylAmbrel_SkipBlacklistedClocks(ZYM_HwMgr* hwMgr, uint32_t maximumEngineClock,
                                     uint32_t* engineClock, uint32_t* memoryClock)
{
    /* Requesting one unit more than the rejected clock makes the lookup move on to the next higher
       entry. From 10000 with memory at 30000 the request is 10001; if that yields 15000, the pair
       is listed too and the loop goes round again. Only the engine clock is changed. */
    while (Blacklisted(*engineClock, *memoryClock)) {
        *engineClock = ZylAmbrel_FindValidClock(hwMgr->dynamicStateInformation.ValidSclkValues,
                                                maximumEngineClock, *engineClock + 1);
        /* At the maximum there is no higher clock to try, so the pair is kept even if it is
           listed. */
        if (*engineClock >= maximumEngineClock) {
            return;
        }
    }
}

void ZylAmbrel_AdjustClockCombinations(ZYM_HwMgr* hwMgr, const ZYM_LevelAdjustSettings* settings,
                                       const ZYM_ClockVoltageLimits* limits,
                                       ZylJostraPerformanceLevel* level)
{
    const ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    /* Besides being meaningless as a level, a zero engine clock would be a division by zero in the
       ratio step below, so the level is left as it is. */
    if (level->memoryClock == 0 || level->engineClock == 0) {
        WM_REPORT("((0 != pLevel->memoryClock) && (0 != pLevel->engineClock))",
                  "Trying to adjust a clock that is zero.");
        return;
    }
    if (level->memoryClock < level->engineClock) {
        /* An engine clock too far ahead pulls the memory clock up, never the engine clock down.
           With a delta of 15000, engine 80000 and memory 60000 are 20000 apart, so a memory clock
           of at least 65000 is requested. */
        if (level->engineClock - level->memoryClock > settings->sclkMclkDelta) {
            level->memoryClock =
                ZylAmbrel_FindValidClock(info->ValidMclkValues, limits->memoryClock,
                                         level->engineClock - settings->sclkMclkDelta);
        }
    } else if (level->memoryClock > level->engineClock && settings->mclkSclkRatio != 0) {
        /* Both divisions round up, so a ratio slightly over the limit still counts as over it.
           With a limit of 4, memory 120000 and engine 20000 give 6, and the engine clock requested
           is 120000 / 4 = 30000. A limit of 0 switches the rule off and keeps it out of the
           divisor. */
        const uint32_t ratio = (level->memoryClock + level->engineClock - 1) / level->engineClock;
        if (ratio > settings->mclkSclkRatio) {
            level->engineClock = ZylAmbrel_FindValidClock(
                info->ValidSclkValues, limits->engineClock,
                (level->memoryClock + settings->mclkSclkRatio - 1) / settings->mclkSclkRatio);
        }
    }
}

/* Voltages by a table of {clock or level, voltage} pairs of u32: the first entry at or above
 * the key decides. */
static void ApplyDependency(const uint32_t* pairs, uint32_t count, uint32_t key, uint32_t maximum,
                            uint16_t* voltage)
{
    uint32_t i;
    for (i = 0; i < count; ++i) {
        /* Only the first entry that covers the key counts, so pairs must ascend by key. With
           {30000, 900} and {60000, 1000}, key 45000 picks the second pair: 950 becomes 1000 under
           a maximum of 1100, while a voltage already at 1000 or more is left alone. A key above
           every entry ends the loop, and the voltage is then raised to the maximum. */
        if (pairs[2 * i] >= key) {
            if (*voltage < pairs[2 * i + 1]) {
                *voltage = (uint16_t)Min(pairs[2 * i + 1], maximum);
            }
            return;
        }
    }
    *voltage = (uint16_t)Max(*voltage, maximum);
}

void ZylAmbrel_ApplyVoltageDependencyRules(const ZYM_ClockVoltageDependencyTable* table,
                                           uint32_t clock, uint32_t maximum, uint16_t* voltage)
{
    if (table != NULL && table->count != 0) {
        /* The entries are read as a flat u32 array, so each clock must be followed directly by its
           voltage with no other field between them. A missing or empty table leaves the voltage
           unchanged. */
        ApplyDependency(&ZYM_DependencyEntries(table)->clock, table->count, clock, maximum,
                        voltage);
    }
}

static void ApplyNORDODependency(const ZYM_CountedTable* table, uint32_t level, uint32_t maximum,
                                 uint16_t* voltage)
{
    if (table != NULL && table->count != 0) {
        /* Same flat reading as for the clock tables: level and voltage must be adjacent u32
           fields. */
        ApplyDependency(&((const ZYM_NORDOPowerLevelEntry*)ZYM_CountedEntries(table))->level,
                        table->count, level, maximum, voltage);
    }
}

/* The first value of the table at or above the voltage (the last when none), capped; the
 * given voltage for an empty table. */
static uint16_t TableVoltageAtOrAbove(const WM_VantaCtrl_VoltageTable* table, uint32_t voltage,
                                      uint32_t maximum, uint16_t empty)
{
    uint32_t i;
    uint32_t count;
    if (table == NULL || table->count == 0) {
        return empty;
    }
    /* The scan is bounded by the entry limit even if the table's count is larger, and the last
       entry used as a fallback is chosen within that bound too. */
    count = Min(table->count, WM_VANTACTRL_MAX_VOLTAGE_ENTRIES);
    for (i = 0; i < count; ++i) {
        if (table->entries[i].voltage >= voltage) {
            return (uint16_t)Min(table->entries[i].voltage, maximum);
        }
    }
    return (uint16_t)Min(table->entries[count - 1].voltage, maximum);
}

static void ApplyVoltageDelta(const ZYM_LevelAdjustSettings* settings, uint32_t maximumVddc,
                              uint32_t maximumVddci, int emptyTableClears, uint16_t* vddc,
                              uint16_t* vddci)
{
    const uint32_t delta = settings->vddcVddciDelta;
    /* A voltage of 0 is taken as not set, and a gap to it would mean nothing, so the pair is
       skipped. */
    if (*vddc == 0 || *vddci == 0) {
        return;
    }
    /* The lower of the two voltages is moved towards the higher one. With a delta of 200, VDDC 900
       and VDDCI 1150 are 250 apart, so VDDC is looked up at 950 or above in its own table. The cap
       is applied after the lookup, so a low maximum can leave the gap wider than delta. */
    if (*vddc <= *vddci) {
        if ((uint32_t)(*vddci - *vddc) > delta) {
            *vddc = TableVoltageAtOrAbove(settings->vddcTable, *vddci - delta, maximumVddc,
                                          emptyTableClears ? 0 : *vddc);
        }
    } else if ((uint32_t)(*vddc - *vddci) > delta) {
        *vddci = TableVoltageAtOrAbove(settings->vddciTable, *vddc - delta, maximumVddci,
                                       emptyTableClears ? 0 : *vddci);
    }
}

void ZylAmbrel_ApplyVoltageDeltaRules(const ZYM_LevelAdjustSettings* settings, uint32_t maximumVddc,
                                      uint32_t maximumVddci, uint16_t* vddc, uint16_t* vddci)
{
    /* Passing 0 keeps the present voltage when the table to search is empty. */
    ApplyVoltageDelta(settings, maximumVddc, maximumVddci, 0, vddc, vddci);
}

/* The rules in their order. */

static void ClampToLimits(ZylJostraPerformanceLevel* level, const ZYM_ClockVoltageLimits* limits)
{
    /* Applied only on battery. On AC the levels keep their incoming values here, and the limits
       act just as caps in later lookups. */
    level->engineClock = Min(level->engineClock, limits->engineClock);
    level->memoryClock = Min(level->memoryClock, limits->memoryClock);
    level->vddc = (uint16_t)Min(level->vddc, limits->vddc);
    level->vddci = (uint16_t)Min(level->vddci, limits->vddci);
}

static int MemorySwitchingDisabled(ZYM_HwMgr* hwMgr)
{
    uint32_t displays = 0;
    uint32_t vblankShort = 0;
    if (KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays) != WM_Result_OK) {
        /* A failed query counts as two displays, and a failed blanking check below as too short,
           so missing information holds the memory clock fixed instead of letting it switch. */
        displays = 2;
    }
    if (ZYM_CheckVBlankTime(hwMgr, &vblankShort) != WM_Result_OK) {
        vblankShort = 1;
    }
    return displays >= 2 || vblankShort != 0;
}

static void AdjustLowestLevel(ZYM_HwMgr* hwMgr, const ZYM_ClockVoltageLimits* limits,
                              int switchingDisabled, const ZYM_AdjustedLevels* state)
{
    const ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    ZylJostraPerformanceLevel* lowest = &state->levels[0];
    /* When switching is off the lowest level borrows memory clock and VDDCI from the source level.
       They are taken as a pair, so the voltage belongs to the clock it came with. */
    const ZylJostraPerformanceLevel* memorySource =
        switchingDisabled ? &state->levels[state->memorySource] : lowest;
    KIVO_ConfigDefaults minimum = {0, 0, 0, 0};
    uint32_t engineClock = lowest->engineClock;
    uint32_t memoryClock = memorySource->memoryClock;
    const uint16_t vddci = memorySource->vddci;
    if (KIVO_LoadConfigDefaults(hwMgr->pKIVO, &minimum) != WM_Result_OK) {
        /* Without readable defaults the minimum becomes the largest u32 value, which pushes both
           clocks to the top of their lists: with 80000 as the last engine clock and a limit of
           75000, the lowest level gets 75000. */
        minimum.minEngineClock = 0xFFFFFFFFu;
        minimum.minMemoryClock = 0xFFFFFFFFu;
    }
    if (engineClock < minimum.minEngineClock) {
        engineClock = ZylAmbrel_FindValidClock(info->ValidSclkValues, limits->engineClock,
                                               minimum.minEngineClock);
    }
    if (memoryClock < minimum.minMemoryClock) {
        memoryClock = ZylAmbrel_FindValidClock(info->ValidMclkValues, limits->memoryClock,
                                               minimum.minMemoryClock);
    }
    lowest->engineClock = engineClock;
    lowest->memoryClock = memoryClock;
    lowest->vddci = vddci;
    /* Done after both clocks are stored, because raising either to its minimum can form a listed
       pair. */
    ZylAmbrel_SkipBlacklistedClocks(hwMgr, limits->engineClock, &lowest->engineClock,
                                    &lowest->memoryClock);
}

/* With switching off every level runs the highest memory clock of the pooled levels (or the
 * fixed one) at the lowest level's VDDCI. */
static void FixMemoryClock(const ZYM_AdjustedLevels* state)
{
    ZylJostraPerformanceLevel* levels = state->levels;
    /* The lowest level must already be adjusted, as its VDDCI is copied to all the others and its
       memory clock takes part in the maximum. */
    const uint16_t vddci = levels[0].vddci;
    uint32_t memoryClock = 0;
    uint32_t i;
    for (i = 0; i < state->pooledLevels; ++i) {
        memoryClock = Max(memoryClock, levels[i].memoryClock);
    }
    if (state->fixedMemoryClock != 0) {
        memoryClock = state->fixedMemoryClock;
    }
    for (i = 0; i < state->count; ++i) {
        levels[i].memoryClock = memoryClock;
        levels[i].vddci = vddci;
    }
}

static void RaiseHigherLevels(ZYM_HwMgr* hwMgr, const ZYM_ClockVoltageLimits* limits,
                              int switchingDisabled, const ZYM_AdjustedLevels* state)
{
    ZylJostraPerformanceLevel* levels = state->levels;
    uint32_t i;
    /* Going upwards lets a raise carry through: engine clocks 300, 200, 250 become 300, 300, 300,
       since each level is compared with its already raised neighbour. */
    for (i = 1; i < state->count; ++i) {
        levels[i].engineClock = Max(levels[i].engineClock, levels[i - 1].engineClock);
        levels[i].vddc = (uint16_t)Max(levels[i].vddc, levels[i - 1].vddc);
    }
    if (switchingDisabled) {
        FixMemoryClock(state);
    } else {
        for (i = 1; i < state->count; ++i) {
            levels[i].memoryClock = Max(levels[i].memoryClock, levels[i - 1].memoryClock);
            levels[i].vddci = (uint16_t)Max(levels[i].vddci, levels[i - 1].vddci);
        }
    }
    /* The pair check waits until the memory clocks are final, since changing them could create or
       remove a listed pair. */
    for (i = 1; i < state->count; ++i) {
        ZylAmbrel_SkipBlacklistedClocks(hwMgr, limits->engineClock, &levels[i].engineClock,
                                        &levels[i].memoryClock);
    }
}

static void AdjustVoltages(ZYM_HwMgr* hwMgr, const ZYM_LevelAdjustSettings* settings,
                           const ZYM_ClockVoltageLimits* limits, ZylJostraPerformanceLevel* level)
{
    const ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    /* The minimum goes in before the tables so they can only build on it. VDDC is then checked
       against engine clock, memory clock and power level in turn, and the highest demand wins
       within the limit: from 900, an engine demand of 950 and a memory demand of 1000 end at 1000. */
    level->vddc = (uint16_t)Max(level->vddc, settings->minimumVddc);
    ZylAmbrel_ApplyVoltageDependencyRules(info->VddcDependencyOnSCLK, level->engineClock,
                                          limits->vddc, &level->vddc);
    ZylAmbrel_ApplyVoltageDependencyRules(info->VddciDependencyOnMCLK, level->memoryClock,
                                          limits->vddci, &level->vddci);
    ZylAmbrel_ApplyVoltageDependencyRules(info->VddcDependencyOnMCLK, level->memoryClock,
                                          limits->vddc, &level->vddc);
    ApplyNORDODependency(info->VddcDependencyOnNORDOPWRL, hwMgr->NORDOPowerLevel, limits->vddc,
                         &level->vddc);
}

uint32_t ZYM_ApplyLevelAdjustRules(ZYM_HwMgr* hwMgr, const ZYM_LevelAdjustSettings* settings,
                                   const ZYM_AdjustedLevels* state)
{
    const ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    const ZYM_ClockVoltageLimits* limits =
        hwMgr->onDCPower != 0 ? &info->maxClockVoltageOnDC : &info->maxClockVoltageOnAC;
    ZylJostraPerformanceLevel* levels = state->levels;
    uint32_t dcCompatible = 1;
    int switchingDisabled;
    uint32_t i;
    /* Returning early protects the later steps, which use levels[0] without checking the count. */
    if (state->count == 0) {
        return dcCompatible;
    }
    if (hwMgr->onDCPower != 0) {
        for (i = 0; i < state->count; ++i) {
            ClampToLimits(&levels[i], limits);
        }
    }
    switchingDisabled = MemorySwitchingDisabled(hwMgr);
    AdjustLowestLevel(hwMgr, limits, switchingDisabled, state);
    RaiseHigherLevels(hwMgr, limits, switchingDisabled, state);
    for (i = 0; i < state->count; ++i) {
        ZylAmbrel_AdjustClockCombinations(hwMgr, settings, limits, &levels[i]);
    }
    /* Each rule finishes for all levels before the next one starts. This pass has to follow the
       clock rules, or the voltages would be looked up for clocks that still change. */
    for (i = 0; i < state->count; ++i) {
        AdjustVoltages(hwMgr, settings, limits, &levels[i]);
    }
    for (i = 0; i < state->count; ++i) {
        ApplyVoltageDelta(settings, limits->vddc, limits->vddci, state->emptyTableClearsVoltage,
                          &levels[i].vddc, &levels[i].vddci);
    }
    for (i = 0; i < state->count; ++i) {
        /* The comparison uses the battery limit even when running on AC, so the answer describes
           the state itself and not the present power source. One level over the limit is enough to
           give 0. */
        if (levels[i].vddc > info->maxClockVoltageOnDC.vddc) {
            dcCompatible = 0;
        }
        if (levels[i].vddc < settings->minimumVddcForPCIeGen2) {
            levels[i].pcieGen2 = 0;
        }
    }
    return dcCompatible;
}

uint32_t ZYM_ApplyLevelAdjustRulesToAll(ZYM_HwMgr* hwMgr, const ZYM_LevelAdjustSettings* settings,
                                        ZylJostraPerformanceLevel* levels, uint32_t count,
                                        int emptyTableClearsVoltage)
{
    /* With a count of 0, count - 1 wraps round to the largest u32 value, but the rules return
       before that index is used. */
    const ZYM_AdjustedLevels view = {levels, count, count - 1, count, 0, emptyTableClearsVoltage};
    return ZYM_ApplyLevelAdjustRules(hwMgr, settings, &view);
}
