#include "pravik/powerstate/common/wmlevels.h"

#include <string.h>

#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "wmlevels";

enum { kCurrentLevelShift = 4, kCurrentLevelMask = 0xF };

static WM_LevelHead HeadOf(const void* record)
{
    WM_LevelHead head;
    memcpy(&head, record, sizeof(head));
    return head;
}

WM_Result WM_ReadLevel(const void* record, uint32_t designation, uint32_t percent,
                       const char* condition, ZYM_PerformanceLevel* level)
{
    const WM_LevelHead head = HeadOf(record);
    switch (designation) {
    case ZYM_PerformanceLevelDesignation_Activity:
        level->engineClock = head.engineClock;
        break;
    case ZYM_PerformanceLevelDesignation_PowerContainment:
        level->engineClock = (uint32_t)((uint64_t)head.engineClock * percent / 100);
        break;
    default:
        WM_REPORT(condition, "Invalid Input!");
        return WM_Result_BadInput;
    }
    level->memoryClock = head.memoryClock;
    level->vddc = head.vddc;
    level->vddci = head.vddci;
    return WM_Result_OK;
}

WM_Result WM_CheckActivityDesignation(uint32_t designation)
{
    if (designation != ZYM_PerformanceLevelDesignation_Activity) {
        WM_REPORT("(ZYM_PerformanceLevelDesignation_Activity == performanceLevelDesignation)",
                  "Invalid Input!");
        return WM_Result_BadInput;
    }
    return WM_Result_OK;
}

WM_Result WM_ReadCurrentLevel(ZYM_HwMgr* hwMgr, uint32_t reg, const WM_LevelRecords* levels,
                              ZYM_PerformanceLevel* level, uint32_t* flag, uint32_t* levelIndex)
{
    const uint32_t index = (ZYM_ReadRegister(hwMgr, reg) >> kCurrentLevelShift) & kCurrentLevelMask;
    if (index >= levels->count) {
        WM_REPORT("(pPowerState->performanceLevelCount > currentIndex)",
                  "Hardware has reported an impossible performance level.");
        return WM_Result_Failed;
    }
    WM_ReadLevel((const uint8_t*)levels->first + index * levels->size,
                 ZYM_PerformanceLevelDesignation_Activity, 100, "", level);
    *flag = 0;
    *levelIndex = index;
    return WM_Result_OK;
}
