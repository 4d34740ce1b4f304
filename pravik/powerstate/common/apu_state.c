#include "pravik/powerstate/common/apu_state.h"

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "apu_state";

enum { kDividerIdForDeepSleep = 5 };

#define kDeepSleepCap ZYM_CAP(2, 6)

static void CheckMagic(const ApuStateLayout* layout, uint32_t magic)
{
    if (magic != layout->magic) {
        WM_AssertionFailed(layout->magicCondition, "Invalid Powerstate Type!", kModule, __LINE__,
                           __func__);
    }
}

ApuStateHead* ApuState_Head(const ApuStateLayout* layout, ZYM_BackEndState* state)
{
    ApuStateHead* head = (ApuStateHead*)(void*)state;
    CheckMagic(layout, head->magic);
    return head;
}

const ApuStateHead* ApuState_ConstHead(const ApuStateLayout* layout, const ZYM_BackEndState* state)
{
    const ApuStateHead* head = (const ApuStateHead*)(const void*)state;
    CheckMagic(layout, head->magic);
    return head;
}

ApuLevelHead* ApuState_Level(const ApuStateLayout* layout, ApuStateHead* state, uint32_t index)
{
    return (ApuLevelHead*)(void*)((uint8_t*)state + layout->levels + layout->levelSize * index);
}

const ApuLevelHead* ApuState_ConstLevel(const ApuStateLayout* layout, const ApuStateHead* state,
                                        uint32_t index)
{
    return (const ApuLevelHead*)(const void*)((const uint8_t*)state + layout->levels +
                                              layout->levelSize * index);
}

uint32_t ApuState_LevelCount(const ApuStateLayout* layout, const ApuStateHead* state)
{
    if (state->levelCount == 0) {
        return 1;
    }
    return state->levelCount < layout->maxLevels ? state->levelCount : layout->maxLevels;
}

WM_Result ApuState_SetClockInfoToLevel(ZYM_HwMgr* hwMgr, const ApuStateLayout* layout,
                                       ZYM_BackEndState* state, uint32_t index,
                                       const WM_TableView* clockInfo)
{
    ApuStateHead* head = ApuState_Head(layout, state);
    ApuLevelHead* level;
    if (index >= layout->maxLevels) {
        WM_AssertionFailed("(GLENT_MAX_HARDWARE_POWERLEVELS > index)",
                           "Too many performance levels!", kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    level = ApuState_Level(layout, head, index);
    level->engineClock = WM_ViewClock24(clockInfo, 0);
    level->vddcIndex = WM_ViewByte(clockInfo, 3);
    head->levelCount = index + 1;
    if (ZYM_IsCapSet(hwMgr, kDeepSleepCap)) {
        level->dsDividerId = kDividerIdForDeepSleep;
        level->ssDividerId = kDividerIdForDeepSleep;
    }
    return WM_Result_OK;
}

WM_Result ApuState_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, const ApuStateLayout* layout,
                                         uint32_t index, ZYM_PowerState* state,
                                         WM_Result (*decoder)(ZYM_HwMgr*, ZYM_BackEndState*,
                                                              uint32_t, const WM_TableView*))
{
    ApuStateHead* head = (ApuStateHead*)(void*)ZYM_BackEndPartOf(state);
    WM_Result result;
    KIVO_ZeroMemory(hwMgr->pKIVO, head, layout->size);
    head->magic = layout->magic;
    result = WM_Tables_GetWattmodeTableEntry(hwMgr, index, state, decoder);
    head->qvxVclk = state->extraClock1;
    head->qvxDclk = state->extraClock2;
    return result;
}

uint32_t ApuState_NumberOfTableEntries(ZYM_HwMgr* hwMgr)
{
    uint32_t count = 0;
    return WM_Tables_GetNumberOfWattmodeTableEntries(hwMgr, &count) == WM_Result_OK ? count : 0;
}

uint32_t ApuState_PowerContainmentClock(const ApuStateLayout* layout, const ApuStateHead* state,
                                        uint32_t threshold, uint32_t index)
{
    uint32_t i;
    for (i = 1; i < state->levelCount && i < layout->maxLevels; ++i) {
        const uint32_t clock = ApuState_ConstLevel(layout, state, i)->engineClock;
        if (clock > threshold) {
            return clock;
        }
    }
    return ApuState_ConstLevel(layout, state, index)->engineClock;
}

static uint32_t SleepClock(const ApuLevelHead* level)
{
    return level->engineClock >> (level->ssDividerId & 31u);
}

void ApuState_SleepClocks(const ApuStateLayout* layout, const ApuStateHead* state, uint32_t* record)
{
    record[2] = SleepClock(ApuState_ConstLevel(layout, state, 0));
    record[3] =
        SleepClock(ApuState_ConstLevel(layout, state, ApuState_LevelCount(layout, state) - 1));
}

void ApuState_ClockInfoForLevel(uint32_t* record, const WM_TableView* clockInfoEntry,
                                const uint32_t* memoryClocks, uint32_t count, uint32_t flag)
{
    record[2] = WM_ViewClock24(clockInfoEntry, 0);
    record[3] = memoryClocks[flag != 0 ? count - 1 : 0];
}
