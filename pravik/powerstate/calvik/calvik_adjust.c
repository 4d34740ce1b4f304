/* The Calvik state adjust rules: the levels of a requested state fitted to the mapping table,
 * the voltage floor, the sleep dividers, the QVX divider codes and the NB p-states. */
#include <stddef.h>

#include "pravik/powerstate/calvik/calvik_hwmgr.h"
#include "pravik/powerstate/common/apu_level_rules.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmsetup_adjustlists.h"

/* Fits a requested power state to what the board and its current load allow, before the DPM tasks
   write it to the hardware. ZylCalvik_ApplyStateAdjustRules collects the minimum clocks and the
   display count once, then either copies a single-level state from the running or boot level, or
   raises and completes the levels one by one. Later steps read the results of earlier ones: sleep
   dividers, watermarks and slow-clock flags use fitted clocks, and the NB p-state rules use the
   final level count. Besides the state itself, the rules update the video flag in the private
   data, which ZylCalvik_EnableBAPM reads. */
static const char kModule[] = "calvik_hwmgr";

#define BIT(n) (1u << (n))

enum {
    kOutOfRangeVoltageIndex = 3,
    kBatteryLabel = 1,
    kMaxDisplaysForDeepNbPStates = 2,
    kLowLevelUpHysteresis = 40
};

/* Bits of a state's generic classification. */
#define kSingleLevelClass BIT(1)
/* Bits 9, 13, 14 and 20: the two kVideoClasses bits together with the two kMultimediaClasses bits. */
#define kQvxClasses 0x106200u
#define kMultimediaClasses 0x6000u
#define kNbHighClass BIT(13)
#define kQvnClass BIT(14)
#define kVideoClasses 0x100200u

/* Returns the first entry that reaches the clock, so the table must run in ascending order for
   this to be the smallest fitting one. With entries of 20000, 30000 and 40000, a request for 25000
   gives 30000. A clock above the last entry reports and gives NULL, which both callers turn into a
   number of their own. */
static const ZylCalvikSclkVoltageEntry* FirstMappingAtLeast(ZYM_HwMgr* hwMgr, uint32_t clock)
{
    const ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    const uint32_t count = data->sysinfo.sclkVoltageMappingTable.numMaxDPMEntries;
    uint32_t i;
    for (i = 0; i < count; ++i) {
        if (data->sysinfo.sclkVoltageMappingTable.entries[i].engineClock >= clock) {
            return &data->sysinfo.sclkVoltageMappingTable.entries[i];
        }
    }
    WM_REPORT("FALSE", "engine clock out of range!");
    return NULL;
}

/* Rounds a clock up to one of the mapping table; 0 means that no entry reaches it. */
uint32_t ZylCalvik_GetValidEngineClock(ZYM_HwMgr* hwMgr, uint32_t clock)
{
    const ZylCalvikSclkVoltageEntry* entry = FirstMappingAtLeast(hwMgr, clock);
    return entry != NULL ? entry->engineClock : 0;
}

/* A clock beyond the table gets index 3 instead of an error, so level fitting can go on. */
static uint32_t VoltageIndexOfClock(ZYM_HwMgr* hwMgr, uint32_t clock)
{
    const ZylCalvikSclkVoltageEntry* entry = FirstMappingAtLeast(hwMgr, clock);
    return entry != NULL ? entry->voltageIndex : kOutOfRangeVoltageIndex;
}

/* The floor comes from the NORDO table; a level's voltage index follows its clock. */
static const ZylApuLevelLookups kLevelLookups = {ZylCalvik_GetValidEngineClock,
                                                 VoltageIndexOfClock};

/* The host's minimums, the clocks raised to the graphics arbiter's, and the active displays. */
typedef struct Minimums {
    ZylApuMinimums host;
    uint32_t displays;
} Minimums;

static uint32_t Larger(uint32_t a, uint32_t b)
{
    return a > b ? a : b;
}

/* The arbiter can raise the host's minimum clocks but not lower them. The display count is set to
   0 first because the result of the query is ignored. */
static Minimums LoadMinimums(ZYM_HwMgr* hwMgr)
{
    Minimums minimums;
    minimums.host = ZylApu_LoadMinimums(hwMgr, ZYM_NORDOVoltage(hwMgr, 0));
    minimums.host.engineClock = Larger(minimums.host.engineClock, hwMgr->gfxArbiter.sclk);
    minimums.host.memoryClock = Larger(minimums.host.memoryClock, hwMgr->gfxArbiter.mclk);
    minimums.displays = 0;
    (void)KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &minimums.displays);
    return minimums;
}

/* Call this after the level's engine clock is final, since the divider is derived from that clock.
   Both divider ids get the same value. */
static void SetSleepDividers(ZYM_HwMgr* hwMgr, ZylCalvikPerformanceLevel* level,
                             uint32_t minimumInSR)
{
    level->dsDividerId =
        (uint8_t)ZylApu_SleepDividerIdFromClock(hwMgr, level->engineClock, minimumInSR);
    level->ssDividerId = level->dsDividerId;
}

/* Judges the whole state by its lowest level, so levels[0] must already hold its fitted clock. */
static uint8_t QvnSlowSclk(const ZylCalvikPrivateData* data, const ZylCalvikPowerState* state)
{
    return state->levels[0].engineClock < data->keys.qvnSlowSclkThreshold;
}

/* A single-level state runs the current low level, or the boot level before any state. */
static void ApplySingleLevelRule(ZYM_HwMgr* hwMgr, ZylCalvikPowerState* state,
                                 const ZYM_PowerState* currentState, uint32_t minimumInSR)
{
    const ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    /* Without a current state the QVX clocks and divider codes of the new state stay as requested,
       and just the level is taken from the boot level. */
    const ZylCalvikPerformanceLevel* source = &data->bootLevel;
    ZylCalvikPerformanceLevel* level = &state->levels[0];
    if (currentState != NULL) {
        const ZylCalvikPowerState* current = ZylCalvik_ConstStateOf(currentState);
        source = &current->levels[0];
        state->qvxVclk = current->qvxVclk;
        state->qvxDclk = current->qvxDclk;
        state->qvxVclkDid = current->qvxVclkDid;
        state->qvxVclkDidLow = current->qvxVclkDidLow;
        state->qvxDclkDid = current->qvxDclkDid;
        state->qvxDclkDidLow = current->qvxDclkDidLow;
    }
    /* The voltage index is copied even when the requested clock is below the source's and
       therefore stays. A request of 50000 against a source of 30000 becomes 30000; one of 20000 is
       kept. */
    level->vddcIndex = source->vddcIndex;
    if (level->engineClock > source->engineClock) {
        level->engineClock = source->engineClock;
    }
    SetSleepDividers(hwMgr, level, minimumInSR);
    level->nbSlowAllowed = 1;
    level->forceNbPState1 = 0;
    level->displayWatermark = 0;
    level->reserved = 0;
    level->upHysteresis = 0;
    level->qvnSlowSclk = QvnSlowSclk(data, state);
}

/* The first QVX setting of both clocks; none gives the assertion and record 3. */
static uint32_t QvxClockIndex(const ZylCalvikPrivateData* data, uint32_t vclk, uint32_t dclk)
{
    uint32_t k;
    for (k = 0; k < ZylCalvik_QvxSettings; ++k) {
        if (data->qvxClockSettings[k].vclk == vclk && data->qvxClockSettings[k].dclk == dclk) {
            return k;
        }
    }
    WM_REPORT("FALSE", "V/D clock Setting not found!");
    return ZylCalvik_QvxSettings - 1;
}

static void SetQvxDividerCodes(const ZylCalvikPrivateData* data, ZylCalvikPowerState* state)
{
    const uint32_t k = QvxClockIndex(data, state->qvxVclk, state->qvxDclk);
    /* The low codes come from record 1 for settings 2 and up, and from record 0 for the first two.
       Setting 3 thus pairs its own codes with those of record 1. */
    const ZylCalvikQvxClockSetting* low = &data->qvxClockSettings[k >= 2 ? 1 : 0];
    state->qvxVclkDid = data->qvxClockSettings[k].vclkDid;
    state->qvxDclkDid = data->qvxClockSettings[k].dclkDid;
    state->qvxVclkDidLow = low->vclkDid;
    state->qvxDclkDidLow = low->dclkDid;
}

static uint8_t DisplayWatermark(const ZylCalvikPrivateData* data, const ZylCalvikPowerState* state,
                                uint32_t index)
{
    /* Level 0 and single-level states get no watermark. With two levels the upper one gets it
       whatever its clock; with more, a level must reach the threshold. */
    if (index == 0 || state->levelCount < 2) {
        return 0;
    }
    return state->levelCount == 2 ||
           state->levels[index].engineClock >= data->keys.dceSlowSclkThreshold;
}

static void FitLevel(ZYM_HwMgr* hwMgr, ZylCalvikPowerState* state, uint32_t index,
                     const Minimums* minimums)
{
    const ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    ZylCalvikPerformanceLevel* level = &state->levels[index];
    /* The helper adjusts a 32-bit index through a pointer while the level keeps a byte, hence the
       local copy. The clock is changed in place, so the dividers below see the raised value. */
    uint32_t voltageIndex = level->vddcIndex;
    ZylApu_ApplyLevelMinimums(hwMgr, &kLevelLookups, &minimums->host, &level->engineClock,
                              &voltageIndex);
    level->vddcIndex = (uint8_t)voltageIndex;
    SetSleepDividers(hwMgr, level, minimums->host.engineClockInSR);
    level->nbSlowAllowed = 1;
    level->forceNbPState1 = 0;
    level->upHysteresis = 0;
    level->reserved = 0;
    level->displayWatermark = DisplayWatermark(data, state, index);
    level->qvnSlowSclk = QvnSlowSclk(data, state);
}

/* The top level goes while it runs the clock of the one below. */
static void DropRepeatedTopLevels(ZylCalvikPowerState* state)
{
    /* Clocks of 30000, 60000, 60000 leave two levels. The loop stops at the first difference from
       the top, so equal clocks further down stay, and one level is left at the least. */
    while (state->levelCount > 1 && state->levels[state->levelCount - 1].engineClock ==
                                        state->levels[state->levelCount - 2].engineClock) {
        --state->levelCount;
    }
}

static void SetNbPStates(ZylCalvikPowerState* state, uint8_t low0, uint8_t high0, uint8_t lowX,
                         uint8_t highX)
{
    state->nbPStateLow0 = low0;
    state->nbPStateHigh0 = high0;
    state->nbPStateLowX = lowX;
    state->nbPStateHighX = highX;
}

static int IsMultimediaOrBattery(const ZYM_PowerState* whole)
{
    return (whole->classification & kMultimediaClasses) != 0 || whole->uiLabel == kBatteryLabel;
}

/* Deep NB p-states only when nothing asks for the memory, the high NB state or displays. */
static int DeepNbPStates(const ZylCalvikPrivateData* data, const ZYM_PowerState* whole,
                         const ZylCalvikPowerState* state, const Minimums* minimums)
{
    const int multimedia =
        (whole->classification & kQvnClass) != 0 || state->qvnEvclk != 0 || state->qvnEcclk != 0;
    /* One condition is enough to rule the deep states out: a memory clock at or above entry 3,
       class bit 13, three or more displays, QVN work on a system whose extra info is 1, or the key
       that disables them. */
    return !(minimums->host.memoryClock >= data->sysinfo.nbPStateMemoryClock[3] ||
             (whole->classification & kNbHighClass) != 0 ||
             minimums->displays > kMaxDisplaysForDeepNbPStates ||
             (multimedia && data->sysinfo.extraSystemInfo == 1) ||
             data->keys.disableNBPS3InBattery != 0);
}

static void ApplyNbPStateRules(const ZylCalvikPrivateData* data, const ZYM_PowerState* whole,
                               ZylCalvikPowerState* state, const Minimums* minimums)
{
    /* Needs at least one level, as the subtraction would wrap at 0; the caller checks this. */
    const uint32_t top = state->levelCount - 1;
    uint32_t i;
    SetNbPStates(state, 1, 0, 2, 1);
    if (!IsMultimediaOrBattery(whole)) {
        return;
    }
    if (DeepNbPStates(data, whole, state, minimums)) {
        SetNbPStates(state, 3, 2, 3, 2);
    } else {
        SetNbPStates(state, 2, 2, 2, 2);
    }
    /* Past the early return, a state with neither multimedia bit must carry the battery label, so
       the hysteresis is for battery states alone. */
    if ((whole->classification & (kNbHighClass | kMultimediaClasses)) == 0) {
        state->levels[0].upHysteresis = kLowLevelUpHysteresis;
    }
    /* Three levels get nbSlowAllowed 1, 1, 0 and forceNbPState1 1, 0, 0. A lone level is the top
       one and gets 0 for both. */
    for (i = 0; i <= top; ++i) {
        state->levels[i].nbSlowAllowed = i != top;
        state->levels[i].forceNbPState1 = i == 0 && top > 0;
    }
}

WM_Result ZylCalvik_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                          const ZYM_PowerState* currentState)
{
    ZylCalvikPrivateData* data = ZylCalvik_PrivateDataOf(hwMgr);
    ZylCalvikPowerState* state = ZylCalvik_StateOf(newState);
    const uint32_t classification = newState->classification;
    const Minimums minimums = LoadMinimums(hwMgr);
    uint32_t i;
    /* Stored ahead of the single-level return so that both paths carry the requested clocks;
       DeepNbPStates reads them later. */
    state->qvnEvclk = hwMgr->mmClockRequest[0];
    state->qvnEcclk = hwMgr->mmClockRequest[1];
    if ((classification & kSingleLevelClass) != 0) {
        ApplySingleLevelRule(hwMgr, state, currentState, minimums.host.engineClockInSR);
        return WM_Result_OK;
    }
    if (data->qvxDpm != 0 && (classification & kQvxClasses) != 0) {
        SetQvxDividerCodes(data, state);
    }
    /* Keeps the indexes within the limit that ZylCalvik_ProgramPowerLevel accepts. */
    if (state->levelCount > ZylCalvik_MaxLevels) {
        state->levelCount = ZylCalvik_MaxLevels;
    }
    /* Ascending order matters: level 0 is fitted first, and the QvnSlowSclk flag of each level
       depends on its clock. */
    for (i = 0; i < state->levelCount; ++i) {
        FitLevel(hwMgr, state, i, &minimums);
    }
    DropRepeatedTopLevels(state);
    if (IsMultimediaOrBattery(newState)) {
        state->stateFlags |= ZylCalvik_MultimediaOrBattery;
    }
    /* While this is set, ZylCalvik_EnableBAPM sends the "on" message even when asked to disable. */
    data->videoState = (classification & kVideoClasses) != 0;
    if (data->nbPStateSupported && state->levelCount > 0) {
        ApplyNbPStateRules(data, newState, state, &minimums);
    }
    return WM_Result_OK;
}
