/*
 * Clips, raises and aligns the two performance levels of a requested power state.
 * ZylHirvale_ApplyStateAdjustRules cuts the levels to the battery limits, lays the arbiter's
 * uprates on the high level, lifts the low level to the minimum clocks and then the high level to
 * at least the low one. The order matters: the low level may take its memory clock from the high
 * one, which must be clipped and uprated by then. The multimedia requests and the battery flag are
 * recorded on the way.
 */
#include "pravik/powerstate/hirvale/hirvale_adjust.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/level_adjust_rules.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"

static const char kModule[] = "hirvale_dynamicstate";

enum { kBatteryUiLabel = 1, kOnBattery = 1 };

static uint32_t Max(uint32_t a, uint32_t b)
{
    return a > b ? a : b;
}

static uint32_t Min(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

static uint32_t LevelCount(const ZylHirvalePowerState* state)
{
    if (state->performanceLevelCount != ZylHirvale_MaxLevels) {
        WM_WARN("hwState->performanceLevelCount == 2",
                "HV should always have 2 performance levels");
    }
    /* Keeps count - 1 a valid index into performanceLevels: 0 becomes 1, and a count above
       ZylHirvale_MaxLevels is cut to it. The state's own count stays as it was. */
    return state->performanceLevelCount == 0                     ? 1
           : state->performanceLevelCount > ZylHirvale_MaxLevels ? ZylHirvale_MaxLevels
                                                                 : state->performanceLevelCount;
}

/* The uprate clock within its limit, or 0 when there is none. */
static uint32_t Uprate(uint32_t uprate, uint32_t limit, const char* condition, const char* message)
{
    /* An uprate over its limit is cut to the limit with a warning, so 120000 under a limit of
       100000 counts as 100000. */
    if (uprate > limit) {
        WM_WARN(condition, message);
        return limit;
    }
    return uprate;
}

static void ApplyUprates(ZYM_HwMgr* hwMgr, ZylHirvalePerformanceLevel* high)
{
    const ZYM_GfxArbiter* arbiter = &hwMgr->gfxArbiter;
    const ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    const uint32_t sclk = Uprate(arbiter->sclkUprate, platform->uprateLimitEngineClock,
                                 "(pHwMgr->gfxArbiter.sclkUprate <= "
                                 "pHwMgr->platformDescriptor.uprateLimit.engineClock)",
                                 "Uprate sclk exceeds limit");
    const uint32_t mclk = Uprate(arbiter->mclkUprate, platform->uprateLimitMemoryClock,
                                 "(pHwMgr->gfxArbiter.mclkUprate <= "
                                 "pHwMgr->platformDescriptor.uprateLimit.memoryClock)",
                                 "Uprate mclk exceeds limit");
    /* 0 means no uprate. One below the clock the arbiter itself asks for is ignored; otherwise it
       replaces the high level's clock, even a higher one. */
    if (sclk != 0 && sclk >= arbiter->sclk) {
        high->engineClock = sclk;
    }
    if (mclk != 0 && mclk >= arbiter->mclk) {
        high->memoryClock = mclk;
    }
}

/* Switching the memory clock would disturb the displays: several displays unless the host
 * treats them as one and the vblank is long enough, or one display with too short a vblank. */
static int MemorySwitchingDisabled(ZYM_HwMgr* hwMgr)
{
    uint32_t displays = 0;
    uint32_t shortVblank = 0;
    int vblank = 0;
    (void)KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    /* A failed vblank check counts as too short. Without DCE support the check is skipped and the
       vblank counts as long enough. */
    if (KIVO_IsDCESupport(hwMgr->pKIVO)) {
        vblank = ZYM_CheckVBlankTime(hwMgr, &shortVblank) != WM_Result_OK || shortVblank != 0;
    }
    if (displays >= 2) {
        return !(hwMgr->pKIVO->singleDisplayRules != 0 && !vblank);
    }
    return vblank;
}

WM_Result ZylHirvale_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                           const ZYM_PowerState* currentState)
{
    const ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    const ZYM_ClockVoltageLimits* limits =
        hwMgr->onDCPower != 0 ? &info->maxClockVoltageOnDC : &info->maxClockVoltageOnAC;
    ZylHirvalePowerState* state = cast_ZylHirvalePowerState(ZYM_BackEndPartOf(newState));
    ZylHirvalePerformanceLevel* levels = state->performanceLevels;
    const uint32_t count = LevelCount(state);
    KIVO_ConfigDefaults minimum = {0, 0, 0, 0};
    int switchingDisabled;
    uint32_t sclk;
    uint32_t mclk;
    uint32_t i;
    (void)currentState;
    ZylHirvale_PrivateDataOf(hwMgr)->isBatteryState = newState->uiLabel == kBatteryUiLabel;
    if (hwMgr->onDCPower == kOnBattery) {
        for (i = 0; i < count; ++i) {
            levels[i].memoryClock = Min(levels[i].memoryClock, limits->memoryClock);
            levels[i].engineClock = Min(levels[i].engineClock, limits->engineClock);
        }
    }
    state->qvnEvclk = hwMgr->mmClockRequest[0];
    state->qvnEcclk = hwMgr->mmClockRequest[1];
    switchingDisabled = MemorySwitchingDisabled(hwMgr);
    (void)KIVO_LoadConfigDefaults(hwMgr->pKIVO, &minimum);
    /* The larger of the host's configured minimum and the arbiter's request becomes the floor; the
       zeros set at the declaration stand for no floor from the host. */
    minimum.minEngineClock = Max(minimum.minEngineClock, hwMgr->gfxArbiter.sclk);
    minimum.minMemoryClock = Max(minimum.minMemoryClock, hwMgr->gfxArbiter.mclk);
    ApplyUprates(hwMgr, &levels[ZylHirvale_MaxLevels - 1]);
    sclk = levels[0].engineClock;
    /* While switching is disabled the low level starts from the top memory clock, so 15000 and
       80000 end as 80000 for both. With a count of 1 this reads level 0 itself. */
    mclk = switchingDisabled ? levels[count - 1].memoryClock : levels[0].memoryClock;
    if (sclk < minimum.minEngineClock) {
        sclk = ZylAmbrel_FindValidClock(NULL, limits->engineClock, minimum.minEngineClock);
    }
    if (mclk < minimum.minMemoryClock) {
        mclk = ZylAmbrel_FindValidClock(NULL, limits->memoryClock, minimum.minMemoryClock);
    }
    levels[0].engineClock = sclk;
    levels[0].memoryClock = mclk;
    /* Level 1 is written whatever the count: a low level raised to 50000 lifts a high one of 40000
       to 50000. */
    levels[1].engineClock = Max(levels[1].engineClock, sclk);
    levels[1].memoryClock = Max(levels[1].memoryClock, mclk);
    /* Needed when level 1 still has the higher memory clock, as it can with a count of 1; both
       levels must end with the same one. */
    if (switchingDisabled) {
        levels[0].memoryClock = levels[1].memoryClock;
    }
    return WM_Result_OK;
}
