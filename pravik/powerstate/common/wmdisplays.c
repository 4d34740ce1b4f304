#include "pravik/powerstate/common/wmdisplays.h"

#include "pravik/powerstate/common/host.h"

int ZYM_FpsWanted(ZYM_HwMgr* hwMgr, uint32_t onBattery)
{
    const uint32_t* activity = hwMgr->fpsBlockingActivity;
    uint32_t displays = 0;
    if (activity[0] != 0 || activity[1] != 0 || activity[2] != 0) {
        return 0;
    }
    KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    return displays == 1 && onBattery != 0;
}

enum { kSelfRefreshClock = 1350, kManyDisplays = 3 };

static int SelfRefreshSideChanged(ZYM_HwMgr* hwMgr, uint32_t saved)
{
    KIVO_ConfigDefaults defaults = {0, 0, 0, 0};
    KIVO_LoadConfigDefaults(hwMgr->pKIVO, &defaults);
    return (defaults.minEngineClockInSR > kSelfRefreshClock) != (saved > kSelfRefreshClock);
}

WM_Result ZYM_HasDisplayConfigurationChanged(ZYM_HwMgr* hwMgr, uint32_t* activeDisplays,
                                             uint32_t minEngineClockInSR, uint32_t crtcIndex,
                                             uint32_t scanlineDivisor)
{
    const KIVO_Context* host = hwMgr->pKIVO;
    uint32_t displays = 0;
    int changed = 0;
    KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    if (displays != *activeDisplays) {
        changed = (displays < kManyDisplays) != (*activeDisplays < kManyDisplays);
        *activeDisplays = displays;
    }
    if (changed ||
        (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6)) && SelfRefreshSideChanged(hwMgr, minEngineClockInSR))) {
        return 1;
    }
    return (WM_Result)(crtcIndex != host->crtcIndex || scanlineDivisor != host->scanlineDivisor);
}
