#include "pravik/powerstate/common/default_slots.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmpciebus.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/zym_families.h"
#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "default_slots";

ZYM_DefaultPowerState* ZYM_DefaultStateOf(const ZYM_BackEndState* state)
{
    ZYM_DefaultPowerState* part = (ZYM_DefaultPowerState*)(uintptr_t)state;
    if (part->magic != ZYM_DefaultStateMagic) {
        WM_REPORT("(ZylDummy_Magic == pPowerState->magic)", "Invalid Powerstate Type!");
    }
    return part;
}

ZYM_DefaultPrivateData* ZYM_DefaultPrivateDataOf(ZYM_HwMgr* hwMgr)
{
    return (ZYM_DefaultPrivateData*)hwMgr->pBackEndPrivateData;
}

static WM_Result NotImplementedTwoValues(ZYM_HwMgr* hwMgr, uint32_t first, uint32_t second)
{
    (void)hwMgr;
    (void)first;
    (void)second;
    return WM_Result_NotImplemented;
}

static WM_Result OkCallback(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback, void* context)
{
    (void)hwMgr;
    (void)callback;
    (void)context;
    return WM_Result_OK;
}

static WM_Result OkInterrupt(ZYM_HwMgr* hwMgr, const ZYM_InterruptCallback* callback)
{
    (void)hwMgr;
    (void)callback;
    return WM_Result_OK;
}

static WM_Result NotImplementedState(ZYM_HwMgr* hwMgr, ZYM_PowerState* state)
{
    (void)hwMgr;
    (void)state;
    return WM_Result_NotImplemented;
}

static WM_Result FailedState(ZYM_HwMgr* hwMgr, ZYM_PowerState* state)
{
    (void)hwMgr;
    (void)state;
    return WM_Result_Failed;
}

/* The state slots. */

static uint32_t PowerStateSize(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return (uint32_t)sizeof(ZYM_DefaultPowerState);
}

/* 1 equal, 2 a not below b in both clocks, 3 not above, 4 mixed. */
static WM_Result CompareLevel(const ZYM_DefaultPowerState* a, const ZYM_DefaultPowerState* b,
                              uint32_t level)
{
    const uint32_t engineA = a->engineClock[level];
    const uint32_t engineB = b->engineClock[level];
    const uint32_t memoryA = a->memoryClock[level];
    const uint32_t memoryB = b->memoryClock[level];
    if (engineA == engineB && memoryA == memoryB) {
        return WM_Result_OK;
    }
    if (engineA >= engineB && memoryA >= memoryB) {
        return 2;
    }
    if (engineA <= engineB && memoryA <= memoryB) {
        return 3;
    }
    return 4;
}

static WM_Result ComparePowerStates(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                    const ZYM_BackEndState* second)
{
    static const uint32_t kOrder[ZYM_DefaultLevelCount] = {2, 0, 1};
    const ZYM_DefaultPowerState* a = ZYM_DefaultStateOf(first);
    const ZYM_DefaultPowerState* b = ZYM_DefaultStateOf(second);
    uint32_t i;
    (void)hwMgr;
    for (i = 0; i < ZYM_DefaultLevelCount; ++i) {
        const WM_Result result = CompareLevel(a, b, kOrder[i]);
        if (result != WM_Result_OK) {
            return result;
        }
    }
    return WM_Result_OK;
}

static WM_Result ArePowerStatesEqual(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* first,
                                     const ZYM_BackEndState* second, uint32_t* equal)
{
    const ZYM_DefaultPowerState* a = ZYM_DefaultStateOf(first);
    const ZYM_DefaultPowerState* b = ZYM_DefaultStateOf(second);
    uint32_t same = 1;
    uint32_t i;
    (void)hwMgr;
    for (i = 0; i < ZYM_DefaultLevelCount; ++i) {
        same = same && a->engineClock[i] == b->engineClock[i] &&
               a->memoryClock[i] == b->memoryClock[i] && a->vddc[i] == b->vddc[i];
    }
    *equal = same;
    return WM_Result_OK;
}

static int LevelRequestValid(uint32_t designation, uint32_t levelIndex)
{
    if (designation != ZYM_PerformanceLevelDesignation_Activity) {
        WM_REPORT("(ZYM_PerformanceLevelDesignation_Activity == performanceLevelDesignation)",
                  "Invalid Input!");
        return 0;
    }
    if (levelIndex >= ZYM_DefaultLevelCount) {
        WM_REPORT("(3 > performanceLevelIndex)", "Invalid Input!");
        return 0;
    }
    return 1;
}

static WM_Result SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                     uint32_t designation, uint32_t levelIndex,
                                     const ZYM_PerformanceLevel* level)
{
    ZYM_DefaultPowerState* part = ZYM_DefaultStateOf(state);
    (void)hwMgr;
    if (!LevelRequestValid(designation, levelIndex)) {
        return WM_Result_BadInput;
    }
    part->engineClock[levelIndex] = level->engineClock;
    part->memoryClock[levelIndex] = level->memoryClock;
    part->vddc[levelIndex] = level->vddc;
    return WM_Result_OK;
}

static WM_Result GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                     uint32_t designation, uint32_t levelIndex,
                                     ZYM_PerformanceLevel* level)
{
    const ZYM_DefaultPowerState* part = ZYM_DefaultStateOf(state);
    const ZYM_DefaultPrivateData* data = ZYM_DefaultPrivateDataOf(hwMgr);
    if (!LevelRequestValid(designation, levelIndex)) {
        return WM_Result_BadInput;
    }
    level->engineClock = part->engineClock[levelIndex];
    level->memoryClock = part->memoryClock[levelIndex];
    level->vddc = part->vddc[levelIndex];
    if (data->systemInfoValid != 0) {
        level->memoryClock = data->systemMemoryClock;
    }
    level->backEndWords[0] = data->levelExtra1;
    level->backEndWords[1] = data->levelExtra2;
    return WM_Result_OK;
}

static WM_Result GetCurrentPerformanceSettings(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                               ZYM_PerformanceLevel* level, uint32_t* flag,
                                               uint32_t* levelIndex)
{
    const ZYM_DefaultPowerState* part = ZYM_DefaultStateOf(state);
    (void)hwMgr;
    level->engineClock = part->engineClock[0];
    level->memoryClock = part->memoryClock[0];
    level->vddc = part->vddc[0];
    *levelIndex = 0;
    *flag = 0;
    return WM_Result_OK;
}

/* Reading table entries: the per-level decoders of the clock-info layouts. */

static void SetLevel(ZYM_DefaultPowerState* state, uint32_t level, uint32_t engineClock,
                     uint32_t memoryClock, uint32_t vddc)
{
    state->engineClock[level] = engineClock;
    state->memoryClock[level] = memoryClock;
    state->vddc[level] = vddc;
}

/* 20-byte entries: one entry holds the low and the high engine clock. */
static WM_Result DecodeClockInfoA(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state, uint32_t index,
                                  const WM_TableView* clockInfo)
{
    ZYM_DefaultPowerState* part = ZYM_DefaultStateOf(state);
    const uint32_t memory = WM_ViewClock24(clockInfo, 6);
    (void)hwMgr;
    if (index != 0) {
        WM_REPORT("(0 == index)", "Wrong clock index.");
        return WM_Result_Failed;
    }
    SetLevel(part, 0, WM_ViewClock24(clockInfo, 0), memory, 0);
    SetLevel(part, 1, WM_ViewClock24(clockInfo, 3), memory, 0);
    SetLevel(part, 2, WM_ViewClock24(clockInfo, 3), memory, 0);
    return WM_Result_OK;
}

/* 16-byte entries: one entry per level, the middle one also standing for the highest. */
static WM_Result DecodeClockInfoB(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state, uint32_t index,
                                  const WM_TableView* clockInfo)
{
    ZYM_DefaultPowerState* part = ZYM_DefaultStateOf(state);
    const uint32_t engine = WM_ViewClock24(clockInfo, 0);
    const uint32_t memory = WM_ViewClock24(clockInfo, 3);
    (void)hwMgr;
    switch (index) {
    case 0:
        SetLevel(part, 0, engine, memory, 0);
        return WM_Result_OK;
    case 1:
        SetLevel(part, 1, engine, memory, 0);
        SetLevel(part, 2, engine, memory, 0);
        return WM_Result_OK;
    case 2:
        SetLevel(part, 2, engine, memory, 0);
        return WM_Result_OK;
    default:
        WM_REPORT("FALSE", "Wrong clock index.");
        return WM_Result_Failed;
    }
}

/* The APUs: an engine clock and a voltage byte; memory runs at the system's clock. */
static WM_Result DecodeClockInfoC(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state, uint32_t index,
                                  const WM_TableView* clockInfo)
{
    ZYM_DefaultPowerState* part = ZYM_DefaultStateOf(state);
    const uint32_t engine = WM_ViewClock24(clockInfo, 0);
    const uint32_t voltage = WM_ViewByte(clockInfo, 3);
    const uint32_t memory = ZYM_DefaultPrivateDataOf(hwMgr)->systemMemoryClock;
    if (index == 0) {
        SetLevel(part, 0, engine, memory, voltage);
    }
    SetLevel(part, 1, engine, memory, voltage);
    SetLevel(part, 2, engine, memory, voltage);
    return WM_Result_OK;
}

/* The discrete chips: every entry sets all three levels, so the last one stays. */
static WM_Result DecodeClockInfoD(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state, uint32_t index,
                                  const WM_TableView* clockInfo)
{
    ZYM_DefaultPowerState* part = ZYM_DefaultStateOf(state);
    const uint32_t engine = WM_ViewClock24(clockInfo, 0);
    const uint32_t memory = WM_ViewClock24(clockInfo, 3);
    uint32_t level;
    (void)hwMgr;
    (void)index;
    for (level = 0; level < ZYM_DefaultLevelCount; ++level) {
        SetLevel(part, level, engine, memory, 0);
    }
    return WM_Result_OK;
}

static WM_ClockInfoDecoder DecoderFor(ZYM_HwMgr* hwMgr, const WM_TableView* table)
{
    if (WM_ViewByte(table, 2) < 6) {
        switch (WM_ViewByte(table, 7)) {
        case 20:
            return DecodeClockInfoA;
        case 16:
            return DecodeClockInfoB;
        default:
            return NULL;
        }
    }
    switch (hwMgr->chipFamily) {
    case ZYM_Family_Glent:
    case ZYM_Family_Calvik:
    case ZYM_Family_Mx:
        return DecodeClockInfoC;
    case ZYM_Family_Gorvale:
    case ZYM_Family_Hirvale:
    case ZYM_Family_130:
        return DecodeClockInfoD;
    default:
        return NULL;
    }
}

static WM_Result GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state)
{
    ZYM_DefaultPowerState* part = (ZYM_DefaultPowerState*)(void*)ZYM_BackEndPartOf(state);
    WM_ClockInfoDecoder decoder;
    WM_TableView table;
    if (hwMgr->wattmodeTable == NULL || !WM_Tables_GetTableView(hwMgr, &table)) {
        WM_REPORT("(NULL != ppTable)", "Missing Wattmode table.");
        return WM_Result_Failed;
    }
    KIVO_ZeroMemory(hwMgr->pKIVO, part, (uint32_t)sizeof *part);
    part->magic = ZYM_DefaultStateMagic;
    decoder = DecoderFor(hwMgr, &table);
    if (decoder == NULL) {
        WM_REPORT("FALSE", "Unknowm ClockInfo structure.");
        return WM_Result_Failed;
    }
    return WM_Tables_GetWattmodeTableEntry(hwMgr, index, state, decoder);
}

static uint32_t GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr)
{
    uint32_t count = 0;
    return WM_Tables_GetNumberOfWattmodeTableEntries(hwMgr, &count) == WM_Result_OK ? count : 0;
}

/* Queries with fixed answers. */

static uint32_t GetPCIeLaneWidth(ZYM_HwMgr* hwMgr)
{
    const ZYM_DefaultPrivateData* data = ZYM_DefaultPrivateDataOf(hwMgr);
    if (data == NULL) {
        WM_REPORT("(NULL != p)", "Missing Private Data Area!");
        return 0;
    }
    return data->pcieLanes;
}

static WM_Result GetClockGatingStatus(ZYM_HwMgr* hwMgr, uint32_t* status)
{
    KIVO_ZeroMemory(hwMgr->pKIVO, status, 8 * sizeof(uint32_t));
    return WM_Result_OK;
}

static WM_Result GetBusParameters(ZYM_HwMgr* hwMgr, ZYM_BusParameters* parameters)
{
    (void)hwMgr;
    parameters->linkSpeed = 2500;
    parameters->currentWidth = 16;
    parameters->maximumWidth = 16;
    return WM_Result_OK;
}

static WM_Result CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* flag)
{
    (void)hwMgr;
    *flag = 0;
    return WM_Result_OK;
}

static WM_Result GetNORDOPowerLevel(ZYM_HwMgr* hwMgr, ZYM_NORDOPowerLimits* limits)
{
    (void)hwMgr;
    (void)limits;
    return WM_Result_NotImplemented;
}

static WM_Result ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                       const ZYM_PowerState* currentState)
{
    (void)hwMgr;
    (void)newState;
    (void)currentState;
    return WM_Result_NotImplemented;
}

static WM_Result GetDisplayClockMapping(ZYM_HwMgr* hwMgr, uint32_t clock, uint32_t flags,
                                        uint32_t* mappedClock, uint32_t* mappedFlag)
{
    (void)hwMgr;
    (void)flags;
    *mappedClock = clock;
    *mappedFlag = 0;
    return WM_Result_OK;
}

static uint32_t AdjustQVNVoltage(ZYM_HwMgr* hwMgr, uint32_t voltage)
{
    (void)hwMgr;
    return voltage;
}

/* The defaults: the states of their own, and answers wherever a back end has nothing. */
static const ZYM_HwMgrFunctions kDefaultFunctions = {
    /* The states and their tables. */
    .validatePowerLevelRequest = NotImplementedTwoValues,
    .getPowerStateSize = PowerStateSize,
    .comparePowerStates = ComparePowerStates,
    .reservedQuery = ZYM_AnswerZero,
    .getPCIeLaneWidth = GetPCIeLaneWidth,
    .getNumberOfWattmodeTableEntries = GetNumberOfWattmodeTableEntries,
    .getWattmodeTableEntry = GetWattmodeTableEntry,
    .setPerformanceLevel = SetPerformanceLevel,
    .getPerformanceLevel = GetPerformanceLevel,
    .getCurrentActivityPercent = ZYM_AnswerNotImplementedOut,
    .getCurrentPerformanceSettings = GetCurrentPerformanceSettings,
    .getBusParameters = GetBusParameters,
    .arePowerStatesEqual = ArePowerStatesEqual,
    .patchBootState = WM_Tables_PatchBootState,
    .getCustomThermalPolicyEntry = WM_Tables_GetCustomThermalPolicyEntry,
    .getNumberOfCustomThermalPolicyEntry = WM_Tables_GetNumberOfCustomThermalPolicyEntry,
    .patchBACOState = FailedState,
    .applyStateAdjustRules = ApplyStateAdjustRules,
    .applyStateUniqueAdjustRules = NotImplementedState,
    .getDisplayClockMapping = GetDisplayClockMapping,
    .adjustQVNVoltage = AdjustQVNVoltage,

    /* The backlight: not there. */
    .enableABM = ZYM_AnswerNotImplemented,
    .disableABM = ZYM_AnswerNotImplemented,
    .getABMSystemEnable = ZYM_AnswerNotImplementedOut,
    .setABMUserEnable = ZYM_AnswerNotImplementedToValue,
    .setABMSystemEnable = ZYM_AnswerNotImplementedToValue,
    .suspendABM = ZYM_AnswerNotImplemented,
    .resumeABM = ZYM_AnswerNotImplemented,
    .setABMUserLevel = ZYM_AnswerNotImplementedToValue,
    .getABMUserLevel = ZYM_AnswerNotImplementedOut,
    .getABMLevelCount = ZYM_AnswerNotImplementedOut,
    .setBacklightLevel = ZYM_AnswerNotImplementedToValue,
    .getBacklightLevel = ZYM_AnswerNotImplementedOut,
    .setBacklightPercent = ZYM_AnswerNotImplementedToValue,
    .restoreABM = ZYM_AnswerOK,
    .saveABMRegisters = ZYM_AnswerOK,

    /* The slots that only answer. */
    .registerInternalThermalInterrupt = OkInterrupt,
    .unregisterInternalThermalInterrupt = ZYM_AnswerOK,
    .updateClockGating = ZYM_AnswerOKToTwoValues,
    .updatePowerGating = ZYM_AnswerOKToTwoValues,
    .isHardwareDCActive = ZYM_AnswerZero,
    .isGPIOAlertActive = ZYM_AnswerZero,
    .isThermalAlertActive = ZYM_AnswerZero,
    .getClockGatingStatus = GetClockGatingStatus,
    .addDPMEventSource = ZYM_AnswerOKToValue,
    .removeDPMEventSource = ZYM_AnswerOKToValue,
    .registerGPIOInterrupt = OkCallback,
    .unregisterGPIOInterrupt = ZYM_AnswerOK,
    .registerGPIOAlertInterrupt = OkCallback,
    .unregisterGPIOAlertInterrupt = ZYM_AnswerOK,
    .setAlertThrottling = ZYM_AnswerOKToValue,
    .setThermalThrottlingPolicy = ZYM_AnswerOKToValue,
    .spareSlotA = ZYM_AnswerOK,
    .spareSlotB = ZYM_AnswerOK,
    .spareSlotC = ZYM_AnswerOK,
    .haltSmc = ZYM_AnswerOK,
    .resumeSmc = ZYM_AnswerOK,
    .enterBACOState = ZYM_AnswerOK,
    .exitBACOState = ZYM_AnswerOK,
    .isInBACOState = ZYM_AnswerZero,
    .isHwBACOPresent = ZYM_AnswerZero,
    .checkVBlankTime = CheckVBlankTime,
    .isDisplayConfigurationChanged = ZYM_AnswerZero,
    .forceDPMHighest = ZYM_AnswerNotImplemented,
    .forceDPMLowest = ZYM_AnswerNotImplemented,
    .unforceDPMLevels = ZYM_AnswerNotImplemented,
    .disableHighLevels = ZYM_AnswerNotImplementedToValue,
    .getNORDOPowerLevel = GetNORDOPowerLevel,
    .setQVXBusy = ZYM_AnswerNotImplementedToValue,
    .getSleepClockRange = ZYM_AnswerNotImplementedOut,
    .powerGateQVX = ZYM_AnswerOKToValue,
    .setRecoveryClocks = ZYM_AnswerOK,
};

void ZYM_FillDefaultSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_InstallFunctions(hwMgr, &kDefaultFunctions);
}
