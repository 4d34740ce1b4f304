#include "pravik/powerstate/hirvale/hirvale_statechange.h"

#include <stdint.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmpciespeed.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

static const char kModule[] = "hirvale_hwmgr";

static const WM_PcieSpeedLink kLink = {kModule, ZylHirvale_LinkPcieGen, 1};

static const ZylHirvalePowerState* StateOf(const ZYM_PowerState* state)
{
    return cast_const_ZylHirvalePowerState(ZYM_BackEndPartOf((ZYM_PowerState*)(uintptr_t)state));
}

static uint32_t LevelCount(const ZylHirvalePowerState* state)
{
    return state->performanceLevelCount < ZylHirvale_MaxLevels ? state->performanceLevelCount
                                                               : ZylHirvale_MaxLevels;
}

static const ZylHirvalePerformanceLevel* TopLevel(const ZylHirvalePowerState* state)
{
    const uint32_t count = LevelCount(state);
    return &state->performanceLevels[count > 0 ? count - 1 : 0];
}

static uint32_t HighestPcieGen(const ZylHirvalePowerState* state)
{
    uint32_t highest = 0;
    uint32_t i;
    for (i = 0; i < LevelCount(state); ++i) {
        const uint32_t gen = state->performanceLevels[i].pcieGen;
        highest = gen > highest ? gen : highest;
    }
    return highest;
}

static int HasValue(const ZylHirvaleSingleDpmTable* table, uint32_t value)
{
    uint32_t i;
    for (i = 0; i < table->count && i < ZylHirvale_MaxDpmLevels; ++i) {
        if (table->dpmLevels[i].value == value) {
            return 1;
        }
    }
    return 0;
}

static uint32_t HostMinimumEngineClock(ZYM_HwMgr* hwMgr)
{
    KIVO_ConfigDefaults minimum = {0, 0, 0, 0};
    (void)KIVO_LoadConfigDefaults(hwMgr->pKIVO, &minimum);
    return minimum.minEngineClock;
}

ZYLJOSTRA_TASK(TF_ZylHirvale_FindDpmStatesClocksInDpmTable)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    const ZylHirvaleDpmTable* table = &data->dpm.dpmTable;
    const ZylHirvalePerformanceLevel* top = TopLevel(StateOf(pair->newState));
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    data->uprateUpdate = 0;
    if (HasValue(&table->SclkTable, top->engineClock) &&
        HasValue(&table->MclkTable, top->memoryClock)) {
        data->needUpdateDpmTables = HostMinimumEngineClock(hwMgr) != data->dpm.savedMinEngineClock;
    } else {
        data->needUpdateDpmTables = 1;
        data->uprateUpdate = 1;
    }
    return WM_Result_OK;
}

static void SetTopValue(ZylHirvaleSingleDpmTable* table, uint32_t value)
{
    if (table->count > 0 && table->count <= ZylHirvale_MaxDpmLevels) {
        table->dpmLevels[table->count - 1].value = value;
    }
}

ZYLJOSTRA_TASK(TF_ZylHirvale_PopulateAndUploadSclkMclkDpmLevels)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    WM_Result result;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (!data->needUpdateDpmTables) {
        return WM_Result_OK;
    }
    if (data->uprateUpdate) {
        const ZylHirvalePerformanceLevel* top = TopLevel(StateOf(pair->newState));
        SetTopValue(&data->dpm.dpmTable.SclkTable, top->engineClock);
        SetTopValue(&data->dpm.dpmTable.MclkTable, top->memoryClock);
    }
    result = ZylHirvale_PopulateAllGraphicLevels(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    return ZylHirvale_PopulateAllMemoryLevels(hwMgr);
}

ZYLJOSTRA_TASK(TF_ZylHirvale_NotifyLinkSpeedChangeBeforeStateChange)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    WM_RequestPcieSpeedBeforeChange(hwMgr, &kLink, HighestPcieGen(StateOf(pair->newState)),
                                    HighestPcieGen(StateOf(pair->currentState)),
                                    &data->savedPcieSpeedRequest, &data->pcieNotifyAfter);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylHirvale_NotifyLinkSpeedChangeAfterStateChange)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (ZylHirvale_PrivateDataOf(hwMgr)->pcieNotifyAfter) {
        WM_NotifyPcieSpeedAfterChange(hwMgr, &kLink, HighestPcieGen(StateOf(pair->newState)));
    }
    return WM_Result_OK;
}
