#include "pravik/powerstate/jostra/jostra_powerstate.h"

#include <stddef.h>

#include "pravik/powerstate/common/clock_info.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

static const char kModule[] = "jostra_powerstate";

enum {
    kPatchedVddc = 0xFF01,
    kVoltageTypeVddci = 4,
    kCurrentLevelRegister = 0x19B,
    kCurrentLevelShift = 4,
    kCurrentLevelMask = 0xF,
    kBacoVoltage = 1000,
    kClassificationACPI = 1u << 11
};

ZylJostraPowerState* cast_ZylJostraPowerState(ZYM_BackEndState* state)
{
    ZylJostraPowerState* jostra = (ZylJostraPowerState*)(void*)state;
    if (jostra->magic != ZylJostra_Magic) {
        WM_REPORT("(ZylJostra_Magic == pPowerState->magic)", "Invalid Powerstate Type!");
    }
    return jostra;
}

const ZylJostraPowerState* cast_const_ZylJostraPowerState(const ZYM_BackEndState* state)
{
    return cast_ZylJostraPowerState((ZYM_BackEndState*)(uintptr_t)state);
}

uint32_t ZylJostra_GetPowerStateSize(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return (uint32_t)sizeof(ZylJostraPowerState);
}

uint32_t ZylJostra_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr)
{
    uint32_t count = 0;
    return WM_Tables_GetNumberOfWattmodeTableEntries(hwMgr, &count) == WM_Result_OK ? count : 0;
}

/* Reading table entries. */

static WM_Result DecodeClockInfo(ZYM_HwMgr* hwMgr, ZYM_BackEndState* backEnd, uint32_t index,
                                 const WM_TableView* clockInfo)
{
    ZylJostraPowerState* state = cast_ZylJostraPowerState(backEnd);
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    ZYM_ClockInfo info;
    ZylJostraPerformanceLevel level;
    if (index > 2) {
        WM_REPORT("FALSE", "Wrong clock index.");
        return WM_Result_Failed;
    }
    ZYM_ReadClockInfo(clockInfo, &info);
    level.engineClock = info.engineClock;
    level.memoryClock = info.memoryClock;
    level.vddc = info.vddc;
    level.vddci = info.vddci;
    level.backbias = (info.flags & ZYM_ClockInfoBackBias) != 0;
    level.pcieGen2 = (info.flags & ZYM_ClockInfoPcieGen2) != 0;
    level.lowPower = (info.flags & ZYM_ClockInfoLowPower) != 0;
    if (!data->mcDownloadDisabled && data->highestMemoryClock < level.memoryClock) {
        data->highestMemoryClock = level.memoryClock;
    }
    if (level.vddc == kPatchedVddc) {
        if (data->maxVDDC == 0) {
            WM_REPORT("0 != pPrivate->maxVDDC", "Cannot patch maxium VDDC value!");
            return WM_Result_Failed;
        }
        level.vddc = data->maxVDDC;
    }
    if (index == 0) {
        state->low = level;
    }
    if (index <= 1) {
        state->medium = level;
    }
    state->high = level;
    return WM_Result_OK;
}

/* The lowest distance from 1000 mV among the states' low levels (a level above 1000 mV
 * counts its whole voltage), with a copy of the level. */
static void KeepBacoMatch(ZYM_DpmRecord* data, const ZylJostraPerformanceLevel* low)
{
    const uint32_t distance = low->vddc <= kBacoVoltage ? kBacoVoltage - low->vddc : low->vddc;
    if (data->bacoDistance != 0 && distance < data->bacoDistance) {
        data->bacoDistance = distance;
        data->bacoLevel = *low;
    }
}

static void RecordState(ZYM_HwMgr* hwMgr, const ZYM_PowerState* generic, ZylJostraPowerState* state)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    ZYM_NORDOPowerLimits* nordo = &data->nordoPowerLimits;
    state->dcCompatible = generic->capabilityBit14 == 0;
    if ((generic->classification & kClassificationACPI) != 0) {
        data->acpiVddc = state->low.vddc;
        data->acpiVddci = state->low.vddci;
        data->acpiPcieGen2 = state->low.pcieGen2;
    }
    if (!data->statesSeen || state->low.vddc < data->lowestVddc) {
        data->lowestVddc = state->low.vddc;
    }
    if (!data->statesSeen || state->high.vddc > data->highestVddc) {
        data->highestVddc = state->high.vddc;
    }
    data->statesSeen = 1;
    if (nordo->engineClock < state->low.engineClock) {
        nordo->engineClock = state->low.engineClock;
        nordo->memoryClock = state->low.memoryClock;
        nordo->level = 0;
    }
    state->QvxClocks.VCLK = generic->extraClock1;
    state->QvxClocks.DCLK = generic->extraClock2;
    KeepBacoMatch(data, &state->low);
}

WM_Result ZylOrlin_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state)
{
    ZylJostraPowerState* jostra = (ZylJostraPowerState*)(void*)ZYM_BackEndPartOf(state);
    WM_Result result;
    KIVO_ZeroMemory(hwMgr->pKIVO, jostra, (uint32_t)sizeof *jostra);
    jostra->magic = ZylJostra_Magic;
    result = WM_Tables_GetWattmodeTableEntry(hwMgr, index, state, DecodeClockInfo);
    if (result == WM_Result_OK) {
        RecordState(hwMgr, state, jostra);
    }
    return result;
}

WM_Result ZylOrlin_PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* backEnd)
{
    ZylJostraPowerState* state = cast_ZylJostraPowerState(backEnd);
    uint32_t vddci = 0;
    const WM_Result result = WM_Tables_PatchBootState(hwMgr, backEnd);
    if (result == WM_Result_OK && ZYM_DpmRecordOf(hwMgr)->vddciControlled &&
        WM_VantaCtrl_GetMaximumVoltage(hwMgr, kVoltageTypeVddci, &vddci) == WM_Result_OK) {
        state->high.vddci = (uint16_t)vddci;
        state->medium.vddci = (uint16_t)vddci;
        state->low.vddci = (uint16_t)vddci;
    }
    return result;
}

/* Levels by the front end's index: 0 low, 1 medium, 2 high. */

static ZylJostraPerformanceLevel* LevelAt(ZylJostraPowerState* state, uint32_t levelIndex)
{
    switch (levelIndex) {
    case 0:
        return &state->low;
    case 1:
        return &state->medium;
    case 2:
        return &state->high;
    default:
        return NULL;
    }
}

static int IndexValid(ZYM_HwMgr* hwMgr, uint32_t levelIndex)
{
    if (!(hwMgr->platformDescriptor.hardwarePerformanceLevels > levelIndex)) {
        WM_REPORT("(pHwMgr->platformDescriptor.hardwarePerformanceLevels > performanceLevelIndex)",
                  "Invalid Input!");
        return 0;
    }
    return 1;
}

static int DesignationValid(uint32_t designation)
{
    if (designation != ZYM_PerformanceLevelDesignation_Activity) {
        WM_REPORT("(ZYM_PerformanceLevelDesignation_Activity == performanceLevelDesignation)",
                  "Invalid Input!");
        return 0;
    }
    return 1;
}

WM_Result ZylJostra_SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* backEnd,
                                        uint32_t designation, uint32_t levelIndex,
                                        const ZYM_PerformanceLevel* level)
{
    ZylJostraPowerState* state = cast_ZylJostraPowerState(backEnd);
    const uint32_t singleLevel = ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 14));
    ZylJostraPerformanceLevel* target;
    if (!IndexValid(hwMgr, levelIndex) || !DesignationValid(designation)) {
        return WM_Result_BadInput;
    }
    target = singleLevel ? &state->high : LevelAt(state, levelIndex);
    if (target == NULL) {
        return WM_Result_BadInput;
    }
    target->engineClock = level->engineClock;
    target->memoryClock = level->memoryClock;
    target->vddc = (uint16_t)level->vddc;
    target->vddci = (uint16_t)level->vddci;
    if (singleLevel) {
        state->medium = state->high;
        state->low = state->high;
    }
    return WM_Result_OK;
}

WM_Result ZylJostra_GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* backEnd,
                                        uint32_t designation, uint32_t levelIndex,
                                        ZYM_PerformanceLevel* level)
{
    ZylJostraPowerState* state = (ZylJostraPowerState*)cast_const_ZylJostraPowerState(backEnd);
    const ZylJostraPerformanceLevel* source;
    if (!IndexValid(hwMgr, levelIndex) || !DesignationValid(designation)) {
        return WM_Result_BadInput;
    }
    source = LevelAt(state, levelIndex);
    if (source == NULL) {
        return WM_Result_BadInput;
    }
    level->engineClock = source->engineClock;
    level->memoryClock = source->memoryClock;
    level->vddc = source->vddc;
    level->vddci = source->vddci;
    return WM_Result_OK;
}

/* 1 equal, 2 a at or above b in both clocks, 3 at or below, 4 mixed. */
static WM_Result CompareLevels(const ZylJostraPerformanceLevel* a,
                               const ZylJostraPerformanceLevel* b)
{
    const int notAbove = a->engineClock <= b->engineClock && a->memoryClock <= b->memoryClock;
    const int notBelow = a->engineClock >= b->engineClock && a->memoryClock >= b->memoryClock;
    if (!notAbove) {
        return notBelow ? 2 : 4;
    }
    return notBelow ? WM_Result_OK : 3;
}

WM_Result ZylJostra_ComparePowerStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                       const ZYM_BackEndState* second)
{
    const ZylJostraPowerState* a = cast_const_ZylJostraPowerState(first);
    const ZylJostraPowerState* b = cast_const_ZylJostraPowerState(second);
    WM_Result result;
    (void)hwMgr;
    result = CompareLevels(&a->high, &b->high);
    if (result == WM_Result_OK) {
        result = CompareLevels(&a->low, &b->low);
    }
    if (result == WM_Result_OK) {
        result = CompareLevels(&a->medium, &b->medium);
    }
    return result;
}

static int LevelsEqual(const ZylJostraPerformanceLevel* a, const ZylJostraPerformanceLevel* b)
{
    return a->memoryClock == b->memoryClock && a->engineClock == b->engineClock &&
           a->vddc == b->vddc && a->vddci == b->vddci && a->backbias == b->backbias &&
           a->pcieGen2 == b->pcieGen2;
}

WM_Result ZylJostra_ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                        const ZYM_BackEndState* second, uint32_t* equal)
{
    const ZylJostraPowerState* a = cast_const_ZylJostraPowerState(first);
    const ZylJostraPowerState* b = cast_const_ZylJostraPowerState(second);
    (void)hwMgr;
    *equal = LevelsEqual(&a->high, &b->high) && LevelsEqual(&a->medium, &b->medium) &&
             LevelsEqual(&a->low, &b->low) && a->QvxClocks.VCLK == b->QvxClocks.VCLK &&
             a->QvxClocks.DCLK == b->QvxClocks.DCLK;
    return WM_Result_OK;
}

WM_Result ZylJostra_GetCurrentPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* backEnd,
                                               ZYM_PerformanceLevel* level, uint32_t* designation,
                                               uint32_t* levelIndex)
{
    ZylJostraPowerState* state = (ZylJostraPowerState*)cast_const_ZylJostraPowerState(backEnd);
    const uint32_t index =
        (ZYM_ReadRegister(hwMgr, kCurrentLevelRegister) >> kCurrentLevelShift) & kCurrentLevelMask;
    const ZylJostraPerformanceLevel* current = LevelAt(state, index);
    if (current == NULL) {
        return WM_Result_Failed;
    }
    level->engineClock = current->engineClock;
    level->memoryClock = current->memoryClock;
    level->vddc = current->vddc;
    level->vddci = current->vddci;
    *designation = ZYM_PerformanceLevelDesignation_Activity;
    *levelIndex = index;
    return WM_Result_OK;
}
