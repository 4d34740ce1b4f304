/* The Mx state adjust rules: the requested state's multimedia clocks, its levels raised to the
 * host's minimum and held under the high-voltage threshold, and its NB p-states. */
#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/mx/mx_hwmgr.h"

/* Completes a requested power state: ZylMx_ApplyStateAdjustRules copies the encoder clocks into
   it, fits its engine clocks to the host's minimum and the voltage limit, and then lets
   AdjustNbPStates pick the four NB p-state numbers. The flags videoActive and onBattery go into
   the private data first, because AdjustNbPStates reads them from there. Voltages and clocks come
   from the dependency table when it has entries and otherwise from the system info's mapping
   table. */
enum { kBatteryClass = 1, kFewDisplays = 3 };

/* The dependency pointer selects the source: its entries carry a VID in the low byte of voltage,
   while mapping entries carry a voltage index that has to become a VID first. With NULL, i must be
   an index into the mapping table. */
static uint32_t EntryVoltage(ZYM_HwMgr* hwMgr, uint32_t i, const ZYM_ClockVoltageEntry* dependency)
{
    const ApuSclkVoltageTable* map = &ZylMx_PrivateDataOf(hwMgr)->sysinfo.sclkVoltageMappingTable;
    const uint32_t vid = dependency != NULL
                             ? dependency[i].voltage & 0xFFu
                             : ZylMx_ConvertVoltageIndexToVid(hwMgr, map->entries[i].voltageIndex);
    return ZylMx_VoltageOfVid(vid);
}

/* The clock of the highest source entry not above the threshold; entry 0's when none is. */
static uint32_t HighestClockUnderThreshold(ZYM_HwMgr* hwMgr, uint32_t threshold)
{
    const ZYM_ClockVoltageDependencyTable* table =
        hwMgr->dynamicStateInformation.VddcDependencyOnSCLK;
    const ZYM_ClockVoltageEntry* dependency =
        table != NULL && table->count != 0 ? (const ZYM_ClockVoltageEntry*)(const void*)(table + 1)
                                           : NULL;
    const ApuSclkVoltageTable* map = &ZylMx_PrivateDataOf(hwMgr)->sysinfo.sclkVoltageMappingTable;
    const uint32_t count = dependency != NULL ? table->count : map->numMaxDPMEntries;
    uint32_t i;
    uint32_t found = 0;
    /* The scan does not stop at an entry above the threshold, so the last fitting entry wins,
       which is the highest clock only while the table ascends. With entry voltages 900, 1000 and
       1100 and a threshold of 1050, found ends at 1. */
    for (i = 0; i < count; ++i) {
        if (EntryVoltage(hwMgr, i, dependency) <= threshold) {
            found = i;
        }
    }
    if (count == 0) {
        return 0;
    }
    return dependency != NULL ? dependency[found].clock : map->entries[found].engineClock;
}

static void SetNbPStates(ZylMxPowerState* state, uint8_t low0, uint8_t high0, uint8_t lowX,
                         uint8_t highX)
{
    state->nbPStateLow0 = low0;
    state->nbPStateHigh0 = high0;
    state->nbPStateLowX = lowX;
    state->nbPStateHighX = highX;
}

static void AdjustNbPStates(ZYM_HwMgr* hwMgr, ZylMxPowerState* state, uint32_t minMemoryClock)
{
    const ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    uint32_t displays = 0;
    if (ZylMx_IsLaterRevision(hwMgr)) {
        SetNbPStates(state, 1, 0, 1, 0);
        return;
    }
    SetNbPStates(state, 1, 0, 2, 1);
    if (!data->nbPStateSupported || !data->onBattery) {
        return;
    }
    (void)KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    /* All four conditions must hold for the 3/2 pair; one running multimedia clock or a third
       display is enough to fall back to p-state 2 throughout. */
    if (minMemoryClock < data->sysinfo.nbPStateMemoryClock[3] && !data->videoActive &&
        displays < kFewDisplays && data->keys.disableNBPS3InBattery == 0) {
        SetNbPStates(state, 3, 2, 3, 2);
    } else {
        SetNbPStates(state, 2, 2, 2, 2);
    }
}

WM_Result ZylMx_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                      const ZYM_PowerState* currentState)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    ZylMxPowerState* state = cast_ZylMxPowerState(ZYM_BackEndPartOf(newState));
    const uint32_t count =
        state->levelCount < ZylMx_MaxLevels ? state->levelCount : ZylMx_MaxLevels;
    KIVO_ConfigDefaults minimums = {0, 0, 0, 0};
    uint32_t i;
    (void)currentState;
    (void)KIVO_LoadConfigDefaults(hwMgr->pKIVO, &minimums);
    state->qvnEvclk = hwMgr->mmClockRequest[0];
    state->qvnEcclk = hwMgr->mmClockRequest[1];
    state->needDfsBypass = 1;
    for (i = 0; i < count; ++i) {
        ZylMxPerformanceLevel* level = &state->levels[i];
        if (level->engineClock < minimums.minEngineClock) {
            level->engineClock = minimums.minEngineClock;
        }
        /* Checked after the raise to the minimum, so the voltage limit wins where the two
           conflict. A threshold of 0 switches the limit off. */
        if (data->highVoltageThreshold != 0 &&
            ZylMx_VoltageOfVid(ZylMx_ConvertVoltageIndexToVid(hwMgr, level->vddcIndex)) >
                data->highVoltageThreshold) {
            level->engineClock = HighestClockUnderThreshold(hwMgr, data->highVoltageThreshold);
        }
    }
    /* Cleared first because the loop only ORs into it; one nonzero request among the four sets it. */
    data->videoActive = 0;
    for (i = 0; i < 4; ++i) {
        data->videoActive |= hwMgr->mmClockRequest[i] != 0;
    }
    data->onBattery = newState->uiLabel == kBatteryClass;
    AdjustNbPStates(hwMgr, state, minimums.minMemoryClock);
    return WM_Result_OK;
}
