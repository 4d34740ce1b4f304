#include "pravik/powerstate/dummy/dummy_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmpciebus.h"
#include "pravik/powerstate/common/wmsysteminfo.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_families.h"
#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "dummy_hwmgr";

#define REPORT(condition, message) \
    WM_AssertionFailed(condition, message, kModule, __LINE__, __func__)

enum { kDummyThermalController = 5, kFixedTemperature = 88000 };

ZylDummyPowerState* cast_ZylDummyPowerState(const ZYM_BackEndState* state)
{
    ZylDummyPowerState* dummy = (ZylDummyPowerState*)(uintptr_t)state;
    if (dummy->magic != ZylDummy_Magic) {
        REPORT("(ZylDummy_Magic == pPowerState->magic)", "Invalid Powerstate Type!");
    }
    return dummy;
}

static ZylDummyPrivateData* PrivateDataOf(ZYM_HwMgr* hwMgr)
{
    return (ZylDummyPrivateData*)hwMgr->pBackEndPrivateData;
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
    return (uint32_t)sizeof(ZylDummyPowerState);
}

/* 1 equal, 2 a not below b in both clocks, 3 not above, 4 mixed. */
static WM_Result CompareLevel(const ZylDummyPowerState* a, const ZylDummyPowerState* b,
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
    static const uint32_t kOrder[ZylDummy_LevelCount] = {2, 0, 1};
    const ZylDummyPowerState* a = cast_ZylDummyPowerState(first);
    const ZylDummyPowerState* b = cast_ZylDummyPowerState(second);
    uint32_t i;
    (void)hwMgr;
    for (i = 0; i < ZylDummy_LevelCount; ++i) {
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
    const ZylDummyPowerState* a = cast_ZylDummyPowerState(first);
    const ZylDummyPowerState* b = cast_ZylDummyPowerState(second);
    uint32_t same = 1;
    uint32_t i;
    (void)hwMgr;
    for (i = 0; i < ZylDummy_LevelCount; ++i) {
        same = same && a->engineClock[i] == b->engineClock[i] &&
               a->memoryClock[i] == b->memoryClock[i] && a->vddc[i] == b->vddc[i];
    }
    *equal = same;
    return WM_Result_OK;
}

static int LevelRequestValid(uint32_t designation, uint32_t levelIndex)
{
    if (designation != ZYM_PerformanceLevelDesignation_Activity) {
        REPORT("(ZYM_PerformanceLevelDesignation_Activity == performanceLevelDesignation)",
               "Invalid Input!");
        return 0;
    }
    if (levelIndex >= ZylDummy_LevelCount) {
        REPORT("(3 > performanceLevelIndex)", "Invalid Input!");
        return 0;
    }
    return 1;
}

static WM_Result SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                     uint32_t designation, uint32_t levelIndex,
                                     const ZYM_PerformanceLevel* level)
{
    ZylDummyPowerState* dummy = cast_ZylDummyPowerState(state);
    (void)hwMgr;
    if (!LevelRequestValid(designation, levelIndex)) {
        return WM_Result_BadInput;
    }
    dummy->engineClock[levelIndex] = level->engineClock;
    dummy->memoryClock[levelIndex] = level->memoryClock;
    dummy->vddc[levelIndex] = level->vddc;
    return WM_Result_OK;
}

static WM_Result GetPerformanceLevel(ZYM_HwMgr* hwMgr, const ZYM_BackEndState* state,
                                     uint32_t designation, uint32_t levelIndex,
                                     ZYM_PerformanceLevel* level)
{
    const ZylDummyPowerState* dummy = cast_ZylDummyPowerState(state);
    const ZylDummyPrivateData* data = PrivateDataOf(hwMgr);
    if (!LevelRequestValid(designation, levelIndex)) {
        return WM_Result_BadInput;
    }
    level->engineClock = dummy->engineClock[levelIndex];
    level->memoryClock = dummy->memoryClock[levelIndex];
    level->vddc = dummy->vddc[levelIndex];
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
    const ZylDummyPowerState* dummy = cast_ZylDummyPowerState(state);
    (void)hwMgr;
    level->engineClock = dummy->engineClock[0];
    level->memoryClock = dummy->memoryClock[0];
    level->vddc = dummy->vddc[0];
    *levelIndex = 0;
    *flag = 0;
    return WM_Result_OK;
}

/* Reading table entries: the per-level decoders of the clock-info layouts. */

static void SetLevel(ZylDummyPowerState* state, uint32_t level, uint32_t engineClock,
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
    ZylDummyPowerState* dummy = cast_ZylDummyPowerState(state);
    const uint32_t memory = WM_ViewClock24(clockInfo, 6);
    (void)hwMgr;
    if (index != 0) {
        REPORT("(0 == index)", "Wrong clock index.");
        return WM_Result_Failed;
    }
    SetLevel(dummy, 0, WM_ViewClock24(clockInfo, 0), memory, 0);
    SetLevel(dummy, 1, WM_ViewClock24(clockInfo, 3), memory, 0);
    SetLevel(dummy, 2, WM_ViewClock24(clockInfo, 3), memory, 0);
    return WM_Result_OK;
}

/* 16-byte entries: one entry per level, the middle one also standing for the highest. */
static WM_Result DecodeClockInfoB(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state, uint32_t index,
                                  const WM_TableView* clockInfo)
{
    ZylDummyPowerState* dummy = cast_ZylDummyPowerState(state);
    const uint32_t engine = WM_ViewClock24(clockInfo, 0);
    const uint32_t memory = WM_ViewClock24(clockInfo, 3);
    (void)hwMgr;
    switch (index) {
    case 0:
        SetLevel(dummy, 0, engine, memory, 0);
        return WM_Result_OK;
    case 1:
        SetLevel(dummy, 1, engine, memory, 0);
        SetLevel(dummy, 2, engine, memory, 0);
        return WM_Result_OK;
    case 2:
        SetLevel(dummy, 2, engine, memory, 0);
        return WM_Result_OK;
    default:
        REPORT("FALSE", "Wrong clock index.");
        return WM_Result_Failed;
    }
}

/* The APUs: an engine clock and a voltage byte; memory runs at the system's clock. */
static WM_Result DecodeClockInfoC(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state, uint32_t index,
                                  const WM_TableView* clockInfo)
{
    ZylDummyPowerState* dummy = cast_ZylDummyPowerState(state);
    const uint32_t engine = WM_ViewClock24(clockInfo, 0);
    const uint32_t voltage = WM_ViewByte(clockInfo, 3);
    const uint32_t memory = PrivateDataOf(hwMgr)->systemMemoryClock;
    if (index == 0) {
        SetLevel(dummy, 0, engine, memory, voltage);
    }
    SetLevel(dummy, 1, engine, memory, voltage);
    SetLevel(dummy, 2, engine, memory, voltage);
    return WM_Result_OK;
}

/* The discrete chips: every entry sets all three levels, so the last one stays. */
static WM_Result DecodeClockInfoD(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state, uint32_t index,
                                  const WM_TableView* clockInfo)
{
    ZylDummyPowerState* dummy = cast_ZylDummyPowerState(state);
    const uint32_t engine = WM_ViewClock24(clockInfo, 0);
    const uint32_t memory = WM_ViewClock24(clockInfo, 3);
    uint32_t level;
    (void)hwMgr;
    (void)index;
    for (level = 0; level < ZylDummy_LevelCount; ++level) {
        SetLevel(dummy, level, engine, memory, 0);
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
    ZylDummyPowerState* dummy = (ZylDummyPowerState*)(void*)ZYM_BackEndPartOf(state);
    WM_ClockInfoDecoder decoder;
    WM_TableView table;
    if (hwMgr->wattmodeTable == NULL || !WM_Tables_GetTableView(hwMgr, &table)) {
        REPORT("(NULL != ppTable)", "Missing Wattmode table.");
        return WM_Result_Failed;
    }
    KIVO_ZeroMemory(hwMgr->pKIVO, dummy, (uint32_t)sizeof *dummy);
    dummy->magic = ZylDummy_Magic;
    decoder = DecoderFor(hwMgr, &table);
    if (decoder == NULL) {
        REPORT("FALSE", "Unknowm ClockInfo structure.");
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
    const ZylDummyPrivateData* data = PrivateDataOf(hwMgr);
    if (data == NULL) {
        REPORT("(NULL != p)", "Missing Private Data Area!");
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

static WM_Result UnInitialize(ZYM_HwMgr* hwMgr)
{
    if (KIVO_ReleaseMemory(hwMgr->pKIVO, hwMgr->pBackEndPrivateData) != WM_Result_OK) {
        REPORT("(WM_Result_OK == KIVO_ReleaseMemory(pHwMgr->pKIVO, pHwMgr->pBackEndPrivateData))",
               "Backend private data memory is not released!");
    }
    hwMgr->pBackEndPrivateData = NULL;
    return WM_Result_OK;
}

/* Tasks. */

WM_Result ZylDummy_TF_SetPCIeLaneWidth(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                       WM_Result resultSoFar)
{
    ZylDummyPrivateData* data = PrivateDataOf(hwMgr);
    const uint32_t lanes = input != NULL ? *(const uint32_t*)input : 0;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (data == NULL) {
        REPORT("(NULL != p)", "Missing Private Data Area!");
        return WM_Result_Failed;
    }
    if (lanes < 1 || lanes > 16) {
        REPORT("((lanes >= 1) && (lanes <= 16))", "Invalid number of PCIe Lanes!");
        return WM_Result_Failed;
    }
    data->pcieLanes = lanes;
    return WM_Result_OK;
}

WM_Result ZylDummy_TF_SetTemperatureRange(ZYM_HwMgr* hwMgr, void* input, void* output,
                                          void* scratch, WM_Result resultSoFar)
{
    const WM_TemperatureRange* range = (const WM_TemperatureRange*)input;
    (void)hwMgr;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (range == NULL) {
        REPORT("(NULL != range)", "Missing Input!");
        return WM_Result_BadInput;
    }
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information,
                  "Temperature Range: %d - %d\n", (int)range->minTemperature,
                  (int)range->maxTemperature);
    return WM_Result_OK;
}

/* The integrated system info of the APUs. */

static void DecodeLorvikSystemInfo(const WM_TableView* table, void* record)
{
    ZylDummyPrivateData* data = (ZylDummyPrivateData*)record;
    data->systemMemoryClock =
        WM_ViewDword(table, 20) != 0 ? WM_ViewDword(table, 20) : WM_ViewDword(table, 16);
    data->levelExtra1 = WM_ViewWord(table, 46);
    data->levelExtra2 = WM_ViewWord(table, 98);
    data->systemInfoValid = 1;
}

/* The memory clock of the Glent layout, which the later APUs keep. */
static void DecodeApuSystemInfo(const WM_TableView* table, void* record)
{
    ZylDummyPrivateData* data = (ZylDummyPrivateData*)record;
    data->systemMemoryClock = WM_ViewDword(table, 12);
    data->systemInfoValid = 1;
}

static const WM_SystemInfoLayout kLorvikSystemInfo = {100, DecodeLorvikSystemInfo};
static const WM_SystemInfoLayout kApuSystemInfo = {16, DecodeApuSystemInfo};

static WM_Result ReadIntegratedSystemInfo(ZYM_HwMgr* hwMgr, const WM_SystemInfoLayout* layout)
{
    ZylDummyPrivateData* data = PrivateDataOf(hwMgr);
    if (data == NULL) {
        REPORT("(NULL != pData)", "Missing Private Data Structure!");
        return WM_Result_Failed;
    }
    return WM_ReadSystemInfo(hwMgr, layout, data);
}

/* Start-up. */

static WM_Result BuildRuntimeTables(ZYM_HwMgr* hwMgr)
{
    static const ZYM_MasterTableEntry kLaneWidth[] = {{NULL, ZylDummy_TF_SetPCIeLaneWidth},
                                                      {NULL, NULL}};
    static const ZYM_MasterTable kLaneWidthTable = {0, 0, kLaneWidth};
    static const uint32_t kEmptyTables[] = {
        ZYM_Table_Runtime8,
        ZYM_Table_EnableDynamicStateManagement,
        ZYM_Table_DisableDynamicStateManagement,
        ZYM_Table_UpdateMMClockGating,
        ZYM_Table_DisplayConfigurationChanged,
        ZYM_Table_DisableClockPowerGatings,
        ZYM_Table_EnableClockPowerGatings,
        ZYM_Table_SetTDPLimit,
        ZYM_Table_SetNearTDPLimit,
    };
    static const uint32_t kFirstTables[] = {ZYM_Table_SetupAsic, ZYM_Table_PowerDownAsic,
                                            ZYM_Table_SetPowerState};
    WM_Result result = WM_Result_OK;
    size_t i;
    for (i = 0; i < sizeof kFirstTables / sizeof kFirstTables[0] && result == WM_Result_OK; ++i) {
        result = ZYM_ConstructTable(hwMgr, &ZYM_EmptyMasterTable,
                                    ZYM_RuntimeTableAt(hwMgr, kFirstTables[i]));
    }
    if (result == WM_Result_OK) {
        result = ZYM_ConstructTable(hwMgr, &kLaneWidthTable, &hwMgr->setPCIeLaneWidthTable);
    }
    for (i = 0; i < sizeof kEmptyTables / sizeof kEmptyTables[0] && result == WM_Result_OK; ++i) {
        result = ZYM_ConstructTable(hwMgr, &ZYM_EmptyMasterTable,
                                    ZYM_RuntimeTableAt(hwMgr, kEmptyTables[i]));
    }
    return result;
}

/* The defaults: the dummy's own states, and answers wherever a back end has nothing. */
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

void ZylDummy_FillDefaultSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_InstallFunctions(hwMgr, &kDefaultFunctions);
}

static void WriteSettings(ZYM_HwMgr* hwMgr)
{
    ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    platform->platformSetting3 = 10;
    platform->hardwareActivityPerformanceLevels = ZylDummy_LevelCount;
    platform->hardwarePerformanceLevels = ZylDummy_LevelCount;
    ZYM_ClearCap(hwMgr, ZYM_CAP(0, 5));
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 11));
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 12));
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 13));
}

WM_Result ZylDummy_Initialize(ZYM_HwMgr* hwMgr)
{
    ZylDummyPrivateData* data;
    WM_Result result;
    if (hwMgr == NULL) {
        REPORT("(NULL != pHwMgr)", "Invalid Parameter!");
        return WM_Result_Failed;
    }
    hwMgr->platformDescriptor.platformSetting2[0] = 375;
    hwMgr->platformDescriptor.platformSetting2[1] = 525;
    data = (ZylDummyPrivateData*)KIVO_AllocateMemory(hwMgr->pKIVO, sizeof *data, 1);
    if (data == NULL) {
        return WM_Result_Failed;
    }
    KIVO_ZeroMemory(hwMgr->pKIVO, data, (uint32_t)sizeof *data);
    data->pcieLanes = 16;
    data->systemInfoValid = 0;
    hwMgr->pBackEndPrivateData = data;
    hwMgr->functions.unInitialize = UnInitialize;
    if (hwMgr->chipFamily == ZYM_Family_Lorvik) {
        ReadIntegratedSystemInfo(hwMgr, &kLorvikSystemInfo);
    } else if (hwMgr->chipFamily == ZYM_Family_Glent || hwMgr->chipFamily == ZYM_Family_Calvik ||
               hwMgr->chipFamily == ZYM_Family_Mx) {
        ReadIntegratedSystemInfo(hwMgr, &kApuSystemInfo);
    }
    result = BuildRuntimeTables(hwMgr);
    if (result != WM_Result_OK) {
        hwMgr->functions.unInitialize(hwMgr);
        return result;
    }
    ZylDummy_FillDefaultSlots(hwMgr);
    WriteSettings(hwMgr);
    return WM_Result_OK;
}

/* The thermal setup. */

static WM_Result GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature)
{
    (void)hwMgr;
    *temperature = kFixedTemperature;
    return WM_Result_OK;
}

static WM_Result NoFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    (void)hwMgr;
    (void)info;
    return WM_Result_Failed;
}

static WM_Result FailedOut(ZYM_HwMgr* hwMgr, uint32_t* out)
{
    (void)hwMgr;
    (void)out;
    return WM_Result_Failed;
}

static WM_Result FailedValue(ZYM_HwMgr* hwMgr, uint32_t value)
{
    (void)hwMgr;
    (void)value;
    return WM_Result_Failed;
}

static const ZYM_HwMgrFunctions kThermalFunctions = {
    .uninitializeThermalController = ZYM_AnswerOK,
    .stopThermalController = ZYM_AnswerOK,
    .getTemperature = GetTemperature,
    .getFanSpeedInfo = NoFanSpeedInfo,
    .getFanSpeedPercent = FailedOut,
    .getFanSpeedRPM = FailedOut,
    .setFanSpeedPercent = FailedValue,
    .setFanSpeedRPM = FailedValue,
    .resetFanSpeedToDefault = ZYM_AnswerOK,
};

WM_Result ZylDummy_InitializeThermalController(ZYM_HwMgr* hwMgr)
{
    static const ZYM_MasterTableEntry kRange[] = {{NULL, ZylDummy_TF_SetTemperatureRange},
                                                  {NULL, NULL}};
    static const ZYM_MasterTable kRangeTable = {0, 0, kRange};
    const WM_Result result =
        WM_ThermalController_BuildTables(hwMgr, &ZYM_EmptyMasterTable, &kRangeTable);
    if (result != WM_Result_OK) {
        return result;
    }
    hwMgr->thermalController.type = kDummyThermalController;
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 4));
    ZYM_InstallFunctions(hwMgr, &kThermalFunctions);
    return WM_Result_OK;
}
