#include "pravik/powerstate/common/sclk_deep_sleep_keys.h"

#include "pravik/powerstate/common/wmkeys.h"

void ZYM_ReadSclkDeepSleepKeys(ZYM_HwMgr* hwMgr)
{
    if (ZYM_ReadKey(hwMgr, "WM_SclkDeepSleepDisable", 0) == 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 6));
        ZYM_SetCapWhen(hwMgr, ZYM_CAP(3, 0),
                       ZYM_ReadKey(hwMgr, "WM_EnableSclkDeepSleepAboveLow", 0) == 1);
    }
    ZYM_SetCapWhen(hwMgr, ZYM_CAP(2, 7),
                   ZYM_ReadKey(hwMgr, "WM_DisableDynamicStatePatching", 0) == 0);
}
