/*
 * Holds APU performance levels to lower bounds. The minimums are gathered once from the host and
 * the back end, then applied to a level's clock and voltage index through the back end's lookups.
 * The sleep divider id is worked out separately from a clock and its minimum.
 */
#include "pravik/powerstate/common/apu_level_rules.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "apu_level_rules";

#define kDeepSleepCap ZYM_CAP(2, 6)

ZylApuMinimums ZylApu_LoadMinimums(ZYM_HwMgr* hwMgr, uint32_t voltageFloor)
{
    /* Zeroed first, so a value the host leaves unfilled is a minimum that raises nothing. */
    KIVO_ConfigDefaults defaults = {0, 0, 0, 0};
    ZylApuMinimums minimums;
    KIVO_LoadConfigDefaults(hwMgr->pKIVO, &defaults);
    minimums.engineClock = defaults.minEngineClock;
    minimums.memoryClock = defaults.minMemoryClock;
    minimums.engineClockInSR = defaults.minEngineClockInSR;
    minimums.voltageFloor = voltageFloor;
    return minimums;
}

void ZylApu_ApplyLevelMinimums(ZYM_HwMgr* hwMgr, const ZylApuLevelLookups* lookups,
                               const ZylApuMinimums* minimums, uint32_t* engineClock,
                               uint32_t* voltageIndex)
{
    /* The clock is settled first because the voltage lookup below depends on the raised value. */
    if (*engineClock < minimums->engineClock) {
        *engineClock = lookups->validEngineClock(hwMgr, minimums->engineClock);
    }
    if (lookups->voltageIndexOfClock != NULL) {
        *voltageIndex = lookups->voltageIndexOfClock(hwMgr, *engineClock);
    }
    /* Comes last so that a looked-up index is bounded too: 1 with a floor of 3 becomes 3. */
    if (*voltageIndex < minimums->voltageFloor) {
        *voltageIndex = minimums->voltageFloor;
    }
}

uint32_t ZylApu_SleepDividerIdFromClock(ZYM_HwMgr* hwMgr, uint32_t engineClock, uint32_t minimum)
{
    int tooLow = 0;
    const uint32_t id = WM_SleepDividerIdFromClock(engineClock, minimum, &tooLow);
    if (tooLow) {
        WM_AssertionFailed("(engineClock >= min)",
                           "Engine clock can't satisfy stutter requirement!", kModule, __LINE__,
                           __func__);
        return 0;
    }
    return ZYM_IsCapSet(hwMgr, kDeepSleepCap) ? id : 0;
}
