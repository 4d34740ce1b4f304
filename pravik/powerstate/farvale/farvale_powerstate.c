#include <stddef.h>

#include "pravik/powerstate/common/clock_info.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmlevels.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"

static const char kModule[] = "farvale_hwmgr";

_Static_assert(sizeof(ZylFarvalePowerState) <= ZylFarvale_PowerStateSize,
               "the Farvale part fits the size the back end reports");

enum {
    kPatchedVddc = 0xFF01,
    kClassificationACPI = 1u << 11,
    kPerformanceUiLabel = 5,
    kCurrentLevelRegister = 0x19B,
    kActivityRegister = 0x19A,
    kActivityValid = 1u << 16,
    kSamplePeriodRegister = 0x1B4
};

ZylFarvalePowerState* cast_ZylFarvalePowerState(ZYM_BackEndState* state)
{
    ZylFarvalePowerState* farvale = (ZylFarvalePowerState*)(void*)state;
    if (farvale->magic != ZylFarvale_Magic) {
        WM_REPORT("(ZylFarvale_Magic == pPowerState->magic)", "Invalid Powerstate Type!");
    }
    return farvale;
}

const ZylFarvalePowerState* cast_const_ZylFarvalePowerState(const ZYM_BackEndState* state)
{
    return cast_ZylFarvalePowerState((ZYM_BackEndState*)(uintptr_t)state);
}

ZylFarvalePowerState* ZylFarvale_StateOf(ZYM_PowerState* state)
{
    return cast_ZylFarvalePowerState(ZYM_BackEndPartOf(state));
}

const ZylFarvalePowerState* ZylFarvale_ConstStateOf(const ZYM_PowerState* state)
{
    return ZylFarvale_StateOf((ZYM_PowerState*)(uintptr_t)state);
}

uint32_t ZylFarvale_HasQvxClocks(const ZylFarvalePowerState* state)
{
    return state->qvxVclk != 0 || state->qvxDclk != 0;
}

uint32_t ZylFarvale_TopEngineClock(const ZylFarvalePowerState* state)
{
    const uint32_t capacity =
        (uint32_t)(sizeof(state->performanceLevels) / sizeof(state->performanceLevels[0]));
    const uint32_t count =
        state->performanceLevelCount < capacity ? state->performanceLevelCount : capacity;
    return count == 0 ? 0 : state->performanceLevels[count - 1].engineClock;
}

uint32_t ZylFarvale_GetPowerStateSize(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return ZylFarvale_PowerStateSize;
}

uint32_t ZylFarvale_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr)
{
    uint32_t count = 0;
    return WM_Tables_GetNumberOfWattmodeTableEntries(hwMgr, &count) == WM_Result_OK ? count : 0;
}

/* Table entries. */

static WM_Result DecodeClockInfo(ZYM_HwMgr* hwMgr, ZYM_BackEndState* backEnd, uint32_t levelIndex,
                                 const WM_TableView* clockInfo)
{
    ZylFarvalePowerState* state = cast_ZylFarvalePowerState(backEnd);
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    ZYM_ClockInfo info;
    ZylFarvalePerformanceLevel level;
    (void)levelIndex;
    ZYM_ReadClockInfo(clockInfo, &info);
    level.engineClock = info.engineClock;
    level.memoryClock = info.memoryClock;
    level.vddc = info.vddc;
    level.vddci = info.vddci;
    level.backBias = (info.flags & ZYM_ClockInfoBackBias) != 0;
    level.pcieGen2 = (info.flags & ZYM_ClockInfoPcieGen2) != 0;
    if (level.vddc == kPatchedVddc) {
        if (data->jostra.maxVDDC == 0) {
            WM_REPORT("0 != pPrivate->maxVDDC", "Cannot patch maxium VDDC value!");
            return WM_Result_Failed;
        }
        level.vddc = data->jostra.maxVDDC;
    }
    if ((data->mcFlags & ZylFarvale_MCDownloadDisabled) == 0 &&
        data->jostra.highestMemoryClock < level.memoryClock) {
        data->jostra.highestMemoryClock = level.memoryClock;
    }
    if (!(state->performanceLevelCount <
              hwMgr->platformDescriptor.hardwareActivityPerformanceLevels &&
          state->performanceLevelCount < ZylFarvale_MaxLevels)) {
        WM_REPORT(
            "(pHwMgr->platformDescriptor.hardwareActivityPerformanceLevels > "
            "pPowerState->performanceLevelCount)",
            "Too many Performance levels!");
        return WM_Result_Failed;
    }
    state->performanceLevels[state->performanceLevelCount++] = level;
    return WM_Result_OK;
}

static void RaiseLimit(uint32_t* limit, uint32_t value)
{
    if (*limit < value) {
        *limit = value;
    }
}

static void RecordState(ZYM_HwMgr* hwMgr, const ZYM_PowerState* generic,
                        ZylFarvalePowerState* state)
{
    ZYM_DpmRecord* data = &ZylFarvale_PrivateDataOf(hwMgr)->jostra;
    const ZylFarvalePerformanceLevel* first = &state->performanceLevels[0];
    const ZylFarvalePerformanceLevel* top =
        &state->performanceLevels[state->performanceLevelCount - 1];
    state->dcCompatible = generic->capabilityBit14 == 0;
    if ((generic->classification & kClassificationACPI) != 0) {
        data->acpiVddc = first->vddc;
        data->acpiVddci = first->vddci;
        data->acpiPcieGen2 = first->pcieGen2;
    }
    if (data->lowestVddc == 0 || first->vddc < data->lowestVddc) {
        data->lowestVddc = first->vddc;
    }
    if (top->vddc > data->highestVddc) {
        data->highestVddc = top->vddc;
    }
    state->qvxVclk = generic->extraClock1;
    state->qvxDclk = generic->extraClock2;
    if (generic->uiLabel == kPerformanceUiLabel) {
        ZYM_ClockVoltageLimits* ac = &hwMgr->dynamicStateInformation.maxClockVoltageOnAC;
        RaiseLimit(&ac->engineClock, top->engineClock);
        RaiseLimit(&ac->memoryClock, top->memoryClock);
        RaiseLimit(&ac->vddc, top->vddc);
        RaiseLimit(&ac->vddci, top->vddci);
    }
}

WM_Result ZylFarvale_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state)
{
    ZylFarvalePowerState* farvale = (ZylFarvalePowerState*)(void*)ZYM_BackEndPartOf(state);
    WM_Result result;
    KIVO_ZeroMemory(hwMgr->pKIVO, farvale, ZylFarvale_PowerStateSize);
    farvale->magic = ZylFarvale_Magic;
    result = WM_Tables_GetWattmodeTableEntry(hwMgr, index, state, DecodeClockInfo);
    if (result == WM_Result_OK && farvale->performanceLevelCount == 0) {
        result = WM_Result_Failed;
    }
    if (result == WM_Result_OK) {
        RecordState(hwMgr, state, farvale);
    }
    return result;
}

/* Levels. */

static int IndexValid(ZYM_HwMgr* hwMgr, uint32_t levelIndex)
{
    if (!(hwMgr->platformDescriptor.hardwarePerformanceLevels > levelIndex &&
          levelIndex < ZylFarvale_MaxLevels)) {
        WM_REPORT("(pHwMgr->platformDescriptor.hardwarePerformanceLevels > performanceLevelIndex)",
                  "Invalid Input!");
        return 0;
    }
    return 1;
}

WM_Result ZylFarvale_SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* backEnd,
                                         uint32_t designation, uint32_t levelIndex,
                                         const ZYM_PerformanceLevel* level)
{
    ZylFarvalePowerState* state = cast_ZylFarvalePowerState(backEnd);
    ZylFarvalePerformanceLevel* target;
    if (!IndexValid(hwMgr, levelIndex)) {
        return WM_Result_BadInput;
    }
    if (!(levelIndex < state->performanceLevelCount)) {
        WM_REPORT("(pPowerState->performanceLevelCount > performanceLevelIndex)",
                  "Attempting to set the clocks in a non-existent performance level.");
        return WM_Result_BadInput;
    }
    if (designation != ZYM_PerformanceLevelDesignation_Activity) {
        WM_REPORT("(ZYM_PerformanceLevelDesignation_Activity == performanceLevelDesignation)",
                  "Invalid Input!");
        return WM_Result_BadInput;
    }
    target = &state->performanceLevels[levelIndex];
    target->engineClock = level->engineClock;
    target->memoryClock = level->memoryClock;
    target->vddc = (uint16_t)level->vddc;
    target->vddci = (uint16_t)level->vddci;
    return WM_Result_OK;
}

WM_Result ZylFarvale_GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* backEnd,
                                         uint32_t designation, uint32_t levelIndex,
                                         ZYM_PerformanceLevel* level)
{
    const ZylFarvalePowerState* state = cast_const_ZylFarvalePowerState(backEnd);
    const ZylFarvalePerformanceLevel* source;
    if (!IndexValid(hwMgr, levelIndex)) {
        return WM_Result_BadInput;
    }
    source = &state->performanceLevels[levelIndex];
    return WM_ReadLevel(source, designation,
                        ZylFarvale_PrivateDataOf(hwMgr)->fastWaterMarkThreshold, "FALSE", level);
}

WM_Result ZylFarvale_GetCurrentPerformanceSettings(ZYM_HwMgr* hwMgr,
                                                   const ZYM_BackEndState* backEnd,
                                                   ZYM_PerformanceLevel* level, uint32_t* flag,
                                                   uint32_t* levelIndex)
{
    const ZylFarvalePowerState* state = cast_const_ZylFarvalePowerState(backEnd);
    const WM_LevelRecords levels = {state->performanceLevels, sizeof(state->performanceLevels[0]),
                                    state->performanceLevelCount};
    return WM_ReadCurrentLevel(hwMgr, kCurrentLevelRegister, &levels, level, flag, levelIndex);
}

_Static_assert(offsetof(ZylFarvalePerformanceLevel, memoryClock) ==
                       offsetof(WM_LevelHead, memoryClock) &&
                   offsetof(ZylFarvalePerformanceLevel, engineClock) ==
                       offsetof(WM_LevelHead, engineClock) &&
                   offsetof(ZylFarvalePerformanceLevel, vddc) == offsetof(WM_LevelHead, vddc) &&
                   offsetof(ZylFarvalePerformanceLevel, vddci) == offsetof(WM_LevelHead, vddci),
               "a Farvale level begins with the shared head");

static int LevelsEqual(const ZylFarvalePerformanceLevel* a, const ZylFarvalePerformanceLevel* b)
{
    return a->memoryClock == b->memoryClock && a->engineClock == b->engineClock &&
           a->vddc == b->vddc && a->vddci == b->vddci && a->pcieGen2 == b->pcieGen2 &&
           a->backBias == b->backBias;
}

WM_Result ZylFarvale_ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                         const ZYM_BackEndState* second, uint32_t* equal)
{
    const ZylFarvalePowerState* a = cast_const_ZylFarvalePowerState(first);
    const ZylFarvalePowerState* b = cast_const_ZylFarvalePowerState(second);
    uint32_t i;
    (void)hwMgr;
    *equal = a->performanceLevelCount == b->performanceLevelCount &&
             a->performanceLevelCount <= ZylFarvale_MaxLevels && a->qvxVclk == b->qvxVclk &&
             a->qvxDclk == b->qvxDclk;
    for (i = 0; *equal && i < a->performanceLevelCount; ++i) {
        *equal = LevelsEqual(&a->performanceLevels[i], &b->performanceLevels[i]);
    }
    return WM_Result_OK;
}

WM_Result ZylFarvale_ComparePowerStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                        const ZYM_BackEndState* second)
{
    (void)hwMgr;
    (void)second;
    cast_const_ZylFarvalePowerState(first);
    return WM_Result_OK;
}

WM_Result ZylFarvale_GetCurrentActivityPercent(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    const uint32_t bsp = ZYM_ReadRegister(hwMgr, kSamplePeriodRegister) & 0xFFFFu;
    const uint32_t activity = ZYM_ReadRegister(hwMgr, kActivityRegister);
    if ((activity & kActivityValid) == 0) {
        *percent = 50;
        return WM_Result_Failed;
    }
    *percent = bsp == 0 ? 0 : (activity & 0xFFFFu) * 200 / bsp;
    return WM_Result_OK;
}

uint32_t ZylFarvale_GetXclk(ZYM_HwMgr* hwMgr)
{
    return ZylJostra_GetReferenceClock(hwMgr);
}
