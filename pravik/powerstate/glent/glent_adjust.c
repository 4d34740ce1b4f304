/* The Glent state adjust rules, the display-clock mapping, the sleep and recovery clocks and
 * the interrupt records. */
#include <stddef.h>

#include "pravik/powerstate/common/apu_level_rules.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/interrupt_records.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/glent/glent_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_clockgating.h"

static const char kModule[] = "glent_hwmgr";

#define BIT(n) (1u << (n))

enum {
    /* The minimum clock used to choose the deep-sleep divider; the other divider uses the
       self-refresh minimum. */
    kDeepSleepMinimum = 800,
    kPerformanceLabel = 5,
    kBatteryLabel = 1,
    kEnginePll = 0x180,
    kDisplayPhyControl = 0x1847
};

/* Bits of a state's generic classification. */
#define kThermalClass BIT(1)
#define kQvxClass BIT(9)
#define kNbLowClasses (BIT(13) | BIT(14))
#define kNoGnbSlowClass BIT(20)

/* Chooses two divider ids that must agree: both end up zero or both nonzero, and ds is at most ss
   + 1. Starting from ss 2 and ds 5 the result is 2 and 3; from 3 and 3 it is 2 and 3; from 0 and 4
   both become 0. */
static void ApplyDividerRule(ZYM_HwMgr* hwMgr, ZylGlentPerformanceLevel* level,
                             uint32_t minimumInSelfRefresh)
{
    uint32_t ss = ZylApu_SleepDividerIdFromClock(hwMgr, level->engineClock, minimumInSelfRefresh);
    uint32_t ds = ZylApu_SleepDividerIdFromClock(hwMgr, level->engineClock, kDeepSleepMinimum);
    if (ds > ss + 1) {
        ds = ss + 1;
    }
    /* Equal ids are separated by lowering ss. The limit of 2 keeps ss from reaching 0, which would
       switch both off below; 1 and 1 stay as they are. */
    if (ss == ds && ss >= 2) {
        --ss;
    }
    if (ss == 0) {
        ds = 0;
    }
    if (ds == 0) {
        ss = 0;
    }
    level->ssDividerIndex = ss;
    level->dsDividerIndex = ds;
}

/* A thermal state runs the current state's low level (its top one while that is forced), or
 * the boot level before any state was set; only its level 0 changes. */
static void PatchThermalState(ZYM_HwMgr* hwMgr, ZylGlentPowerState* state,
                              const ZYM_PowerState* currentState, uint32_t minimumInSelfRefresh)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const ZylGlentPerformanceLevel* source = &data->bootLevel;
    ZylGlentPerformanceLevel* level = &state->levels[0];
    if (currentState != NULL) {
        const ZylGlentPowerState* current = ZylGlent_ConstStateOf(currentState);
        /* An empty current state falls back to index 0 and avoids wrapping below zero. */
        const uint32_t top = current->levelCount > 0 ? current->levelCount - 1 : 0;
        source = &current->levels[data->forcedLevelState == ZylGlent_HighestForced ? top : 0];
    }
    level->vddcIndex = source->vddcIndex;
    /* The clock is only ever lowered: 60000 against a source of 30000 becomes 30000, while 20000
       stays. The voltage index above is taken from the source in either case. */
    if (level->engineClock > source->engineClock) {
        level->engineClock = source->engineClock;
    }
    /* Has to follow the clock change, since the dividers are derived from the level's final clock. */
    ApplyDividerRule(hwMgr, level, minimumInSelfRefresh);
}

/* The forced flag is tested first and so wins over the classification. Otherwise each level but
   the top one may slow: with three levels, 0 and 1 give 1 and level 2 gives 0. */
static uint32_t AllowGnbSlow(const ZylGlentPowerState* state, uint32_t classification,
                             uint32_t level)
{
    if ((state->flags & ZylGlent_ForceNbPState1) != 0) {
        return 1;
    }
    if ((classification & (kQvxClass | kNoGnbSlowClass)) != 0) {
        return 0;
    }
    return level + 1 < state->levelCount;
}

/* Flags are only added here; one already set in the state stays set even if its condition no
   longer holds. */
static void SetStateFlags(ZYM_HwMgr* hwMgr, ZylGlentPowerState* state, const ZYM_PowerState* whole)
{
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 4)) && ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 18)) &&
        whole->uiLabel == kPerformanceLabel) {
        state->flags |= ZylGlent_BoostState;
    }
    if (whole->uiLabel == kBatteryLabel || (whole->classification & kNbLowClasses) != 0) {
        state->flags |= ZylGlent_ForceNbPState1;
    }
}

/* Adapts the clock lookup to the callback form that the shared level rules take, fetching the
   private data from hwMgr. */
static uint32_t ValidEngineClock(ZYM_HwMgr* hwMgr, uint32_t clock)
{
    return ZylGlent_GetValidEngineClock(ZylGlent_PrivateDataOf(hwMgr), clock);
}

/* The floor is the host's; a level keeps its own voltage index above it. */
static const ZylApuLevelLookups kLevelLookups = {ValidEngineClock, NULL};

WM_Result ZylGlent_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                         const ZYM_PowerState* currentState)
{
    ZylGlentPowerState* state = ZylGlent_StateOf(newState);
    /* The voltage floor is the host's current requirement, the same one that
       ZylGlent_GetBestDisplayClockAndVoltage updates. */
    const ZylApuMinimums minimums =
        ZylApu_LoadMinimums(hwMgr, KIVO_GetNORDOMinVoltageRequirement(hwMgr->pKIVO));
    uint32_t i;
    /* A thermal state skips the minimums and flags below, so the floors cannot raise the clock
       that was just limited. */
    if ((newState->classification & kThermalClass) != 0) {
        PatchThermalState(hwMgr, state, currentState, minimums.engineClockInSR);
        return WM_Result_OK;
    }
    /* Must run before the loop, because AllowGnbSlow reads the flag that this call may set. */
    SetStateFlags(hwMgr, state, newState);
    for (i = 0; i < state->levelCount && i < ZylGlent_MaxLevels; ++i) {
        ZylGlentPerformanceLevel* level = &state->levels[i];
        /* The minimums may change the engine clock, so they are applied before the dividers are
           computed from it. */
        ZylApu_ApplyLevelMinimums(hwMgr, &kLevelLookups, &minimums, &level->engineClock,
                                  &level->vddcIndex);
        ApplyDividerRule(hwMgr, level, minimums.engineClockInSR);
        level->allowGnbSlow = AllowGnbSlow(state, newState->classification, i);
    }
    return WM_Result_OK;
}

/* Finds the first voltage level whose display clock covers the needed one. With clocks 30000,
   40000 and 50000 and a need of 35000, level 1 is chosen and the clock returned is the request,
   capped at 40000. The table must be in rising order for this to be the lowest fitting level. */
WM_Result ZylGlent_GetBestDisplayClockAndVoltage(ZYM_HwMgr* hwMgr, uint32_t requestedClock,
                                                 uint32_t neededClock, uint32_t* clock,
                                                 uint32_t* raise)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const uint32_t count = data->sysinfo.dispClkVoltageMappingTable.numMaxVoltageLevels;
    const uint32_t* clocks = data->sysinfo.dispClkVoltageMappingTable.displayClock;
    uint32_t i = 0;
    while (i < count && clocks[i] < neededClock) {
        ++i;
    }
    /* Also taken for an empty table. The outputs and the host's voltage requirement are left
       untouched. */
    if (i == count) {
        WM_REPORT("(pPrivateData->sysinfo.dispClkVoltageMappingTable.numMaxVoltageLevels != i)",
                  "display clock out of range!");
        return WM_Result_Failed;
    }
    *clock = requestedClock < clocks[i] ? requestedClock : clocks[i];
    *raise = KIVO_GetNORDOMinVoltageRequirement(hwMgr->pKIVO) < i;
    /* Must stay after the comparison above, which needs the requirement as it was before this
       update. */
    KIVO_UpdateNORDOMinVoltageRequirement(hwMgr->pKIVO, i);
    return WM_Result_OK;
}

/* Fills entries 2 and 3 and leaves 0 and 1 alone, so the record needs at least four words. The
   divider index acts as a power of two: 80000 with index 2 gives 20000. */
WM_Result ZylGlent_GetSleepEngineClocks(ZYM_HwMgr* hwMgr, uint32_t* record)
{
    const ZylGlentPowerState* state = &ZylGlent_PrivateDataOf(hwMgr)->currentState;
    const ZylGlentPerformanceLevel* low = &state->levels[0];
    const ZylGlentPerformanceLevel* top =
        &state->levels[state->levelCount > 0 ? state->levelCount - 1 : 0];
    /* The mask limits the shift to 0 to 7, which keeps it within the width of the clock. */
    record[2] = low->engineClock >> (low->ssDividerIndex & 7u);
    record[3] = top->engineClock >> (top->ssDividerIndex & 7u);
    return WM_Result_OK;
}

/* A nonzero flag selects the recovery clock, zero the boot level's clock. */
WM_Result ZylGlent_SetEngineClockForRecovery(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const uint32_t clock = flag != 0 ? data->tdrClockFrequency : data->bootLevel.engineClock;
    /* With no clock to program, the register is changed directly and the call reports OK. */
    if (clock == 0) {
        ZYM_ChangeRegisterBits(hwMgr, kEnginePll, 0, 0x7Fu);
        return WM_Result_OK;
    }
    return WM_VantaCtrl_SetEngineClock(hwMgr, clock);
}

/* Interrupts. */

WM_Result ZylGlent_GFXActivity_SetupInterrupts(ZYM_HwMgr* hwMgr)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    KIVO_ZeroMemory(hwMgr->pKIVO, &data->gfxIdleInterrupt, (uint32_t)sizeof data->gfxIdleInterrupt);
    return ZylJostra_SetupGfxActivityInterrupts(hwMgr, &data->gfxBusyInterrupt,
                                                &data->gfxIdleInterrupt);
}

/* Besides changing the display register it undoes ZylGlent_GFXActivity_SetupInterrupts, and the
   result is that of the interrupt cleanup. */
WM_Result ZylGlent_ReleaseDisplayPhyControl(ZYM_HwMgr* hwMgr)
{
    ZYM_ChangeRegisterBits(hwMgr, kDisplayPhyControl, BIT(2), 0);
    return ZylJostra_CleanupGfxActivityInterrupts(hwMgr);
}

WM_Result ZylGlent_RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                    const ZYM_InterruptCallback* callback)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    /* Without capability 2:8 nothing is registered and the callback is not used, yet the caller
       gets OK. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 8))) {
        return WM_Result_OK;
    }
    return ZYM_RegisterTemperatureInterrupts(hwMgr, &data->thermalHighInterrupt,
                                             &data->thermalLowInterrupt, callback);
}

/* Tests the same capability as the registration, so the two stay paired as long as it does not
   change in between. */
WM_Result ZylGlent_UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr)
{
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 8)) ? ZylJostra_UnregisterInternalThermalInterrupt(hwMgr)
                                              : WM_Result_OK;
}
