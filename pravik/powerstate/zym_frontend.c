#include "pravik/powerstate/common/zym_frontend.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_families.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/wattmode.h"

static const char kModule[] = "hardwaremanager";

enum { kAmbrelCapability = 194 };

static int Given(const void* pointer, const char* condition, const char* message, uint32_t line,
                 const char* function)
{
    if (pointer == NULL) {
        WM_AssertionFailed(condition, message, kModule, line, function);
        return 0;
    }
    return 1;
}

#define GIVEN(pointer, condition) Given(pointer, condition, "Invalid Input!", __LINE__, __func__)
#define SLOT_GIVEN(slot, condition)                                                         \
    Given((const void*)(uintptr_t)(slot), condition, "Missing Function Pointer!", __LINE__, \
          __func__)

/* The back end of a family; none for a family without one (or whose back end is not built). */
static ZYM_ModuleInitialize BackEndOfFamily(ZYM_HwMgr* hwMgr, const ZYM_Modules* modules)
{
    switch (hwMgr->chipFamily) {
    case ZYM_Family_Orlin:
    case ZYM_Family_OrlinB:
        return modules->orlin;
    case ZYM_Family_Glent:
        return modules->glent;
    case ZYM_Family_Quist:
        return KIVO_IsAsicCapEnabled(hwMgr->pKIVO, kAmbrelCapability) ? modules->ambrel
                                                                      : modules->farvale;
    case ZYM_Family_Calvik:
        return modules->calvik;
    case ZYM_Family_Gorvale:
        return modules->gorvale;
    case ZYM_Family_Hirvale:
        return modules->hirvale;
    case ZYM_Family_Mx:
        return modules->mx;
    default:
        return NULL;
    }
}

static int IsApuFamily(uint32_t family)
{
    return family == ZYM_Family_Glent || family == ZYM_Family_Calvik || family == ZYM_Family_Mx;
}

/* A key that sets its capability when non-zero. */
typedef struct KeyCap {
    const char* key;
    uint32_t defaultValue;
    uint32_t cap;
} KeyCap;

static void SetCapsOfKeys(ZYM_HwMgr* hwMgr, const KeyCap* keys, size_t count)
{
    size_t i;
    for (i = 0; i < count; ++i) {
        if (ZYM_ReadKey(hwMgr, keys[i].key, keys[i].defaultValue) != 0) {
            ZYM_SetCap(hwMgr, keys[i].cap);
        }
    }
}

/* With the dummy back end, the clocks a key asks for (each set only by exactly 1). */
static void SetDummyClockCaps(ZYM_HwMgr* hwMgr)
{
    static const KeyCap kClockKeys[] = {
        {"WM_WantSAMClkWithDummyBackEnd", 0, ZYM_CAP(3, 2)},
        {"WM_WantACPClkWithDummyBackEnd", 0, ZYM_CAP(3, 5)},
        {"WM_WantQVXClkWithDummyBackEnd", 0, ZYM_CAP(3, 3)},
        {"WM_WantQVNClkWithDummyBackEnd", 0, ZYM_CAP(3, 4)},
    };
    size_t i;
    for (i = 0; i < sizeof kClockKeys / sizeof kClockKeys[0]; ++i) {
        if (ZYM_ReadKey(hwMgr, kClockKeys[i].key, 0) == 1) {
            ZYM_SetCap(hwMgr, kClockKeys[i].cap);
        }
    }
}

static void ReadHostContextKeys(ZYM_HwMgr* hwMgr)
{
    KIVO_Context* context = hwMgr->pKIVO;
    context->hpcInterface = ZYM_ReadKey(hwMgr, "WM_HPC_interface", 1);
    context->displayScanlineLow = ZYM_ReadKey(hwMgr, "WM_DISPLAY_SCANLINE_LOW", 100);
    context->displayScanlineHigh = ZYM_ReadKey(hwMgr, "WM_DISPLAY_SCANLINE_HIGH", 200);
}

static WM_Result RunModule(ZYM_ModuleInitialize initialize, ZYM_HwMgr* hwMgr)
{
    return initialize != NULL ? initialize(hwMgr) : WM_Result_OK;
}

/* Steps from the platform capabilities on; the first result other than 1 ends them. */
static WM_Result BuildManager(ZYM_HwMgr* hwMgr, const ZYM_InitInfo* initInfo,
                              const ZYM_Modules* modules, ZYM_ModuleInitialize thermalInitialize,
                              ZYM_ModuleInitialize backEndInitialize)
{
    WM_Result result;
    ZYM_InitializePlatformCaps(hwMgr);
    result = modules->tablesInitialize != NULL
                 ? modules->tablesInitialize(hwMgr, initInfo->softTable, initInfo->softTableSize)
                 : WM_Result_OK;
    if (result != WM_Result_OK) {
        return result;
    }
    result = RunModule(thermalInitialize, hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    result = backEndInitialize(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    hwMgr->NORDOPowerLevel = ZYM_ReadKey(hwMgr, "WM_NORDOPowerLevel", 4);
    ZYM_InstallDefaultFunctions(hwMgr);
    return ZYM_VerifyHwMgr(hwMgr);
}

WM_Result ZYM_Initialize(struct WM_Instance* instance, const ZYM_InitInfo* initInfo)
{
    const ZYM_Modules* modules = ZYM_GetModules();
    ZYM_HwMgr* hwMgr;
    ZYM_ModuleInitialize backEnd;
    ZYM_ModuleInitialize thermal;
    if (!Given(initInfo, "(NULL != pInitInfo)", "Invalid InitInfo!", __LINE__, __func__) ||
        !Given(instance, "(NULL != pWMInstance)", "Invalid Wattmode Instance!", __LINE__,
               __func__) ||
        !Given(instance->hwMgr, "(NULL != pHwMgr)", "Invalid Hardware Manager!", __LINE__,
               __func__)) {
        return WM_Result_BadInput;
    }
    hwMgr = instance->hwMgr;
    KIVO_ZeroMemory(&instance->hostContext, hwMgr, (uint32_t)sizeof *hwMgr);
    hwMgr->pKIVO = &instance->hostContext;
    hwMgr->chipFamily = initInfo->familyId;
    hwMgr->chipId = initInfo->deviceId;
    hwMgr->hwRevision = initInfo->hardwareRevision;
    ReadHostContextKeys(hwMgr);

    ZYM_ClearCap(hwMgr, ZYM_CAP(3, 2));
    ZYM_ClearCap(hwMgr, ZYM_CAP(3, 3));
    ZYM_ClearCap(hwMgr, ZYM_CAP(3, 4));
    ZYM_ClearCap(hwMgr, ZYM_CAP(3, 5));
    ZYM_ClearCap(hwMgr, ZYM_CAP(3, 19));
    if (ZYM_ReadKey(hwMgr, "WM_ZymUseDummyBackEnd", 0) != 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(3, 19));
        backEnd = modules->dummy;
        thermal = modules->dummyThermalInitialize;
        SetDummyClockCaps(hwMgr);
        if (backEnd == NULL) {
            return WM_Result_NotSupported;
        }
    } else {
        WM_Result logResult;
        backEnd = BackEndOfFamily(hwMgr, modules);
        thermal = modules->thermalInitialize;
        if (backEnd == NULL) {
            return WM_Result_NotSupported;
        }
        logResult = ZYM_RegAccessInitialize(hwMgr);
        if (logResult != WM_Result_OK) {
            return logResult;
        }
    }
    return BuildManager(hwMgr, initInfo, modules, thermal, backEnd);
}

/* Tables in the order the tear-down destroys them; table 12 stays under capability 3:24. */
static const uint32_t kDestroyOrder[] = {
    ZYM_Table_SetupAsic,
    ZYM_Table_PowerDownAsic,
    ZYM_Table_SetPowerState,
    ZYM_Table_Runtime3,
    ZYM_Table_ResetAsic,
    ZYM_Table_StartThermalController,
    ZYM_Table_SetTemperatureRange,
    ZYM_Table_SetPCIeLaneWidth,
    ZYM_Table_Runtime8,
    ZYM_Table_EnableDynamicStateManagement,
    ZYM_Table_DisableDynamicStateManagement,
    ZYM_Table_DisplayConfigurationChanged,
    ZYM_Table_SetTDPLimit,
    ZYM_Table_SetNearTDPLimit,
    ZYM_Table_UpdateMMClockGating,
    ZYM_Table_DisableClockPowerGatings,
    ZYM_Table_EnableClockPowerGatings,
};

static int DestroyTables(ZYM_HwMgr* hwMgr)
{
    int ok = 1;
    size_t i;
    for (i = 0; i < sizeof kDestroyOrder / sizeof kDestroyOrder[0]; ++i) {
        if (kDestroyOrder[i] == ZYM_Table_DisableClockPowerGatings &&
            ZYM_IsCapSet(hwMgr, ZYM_CAP(3, 24))) {
            continue;
        }
        ok = ZYM_DestroyTable(hwMgr, ZYM_RuntimeTableAt(hwMgr, kDestroyOrder[i])) == WM_Result_OK &&
             ok;
    }
    return ok;
}

WM_Result ZYM_UnInitialize(ZYM_HwMgr* hwMgr)
{
    const ZYM_Modules* modules = ZYM_GetModules();
    int ok = 1;
    if (hwMgr == NULL || hwMgr->pKIVO == NULL) {
        return WM_Result_BadInput;
    }
    if (hwMgr->functions.unInitialize != NULL) {
        ok = hwMgr->functions.unInitialize(hwMgr) == WM_Result_OK;
        hwMgr->functions.unInitialize = NULL;
    }
    if (hwMgr->functions.uninitializeThermalController != NULL) {
        if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(3, 9)) &&
            hwMgr->functions.uninitializeThermalController(hwMgr) != WM_Result_OK) {
            WM_AssertionFailed("(WM_Result_OK == pHwMgr->uninitializeThermalController(pHwMgr))",
                               "Thermal controller uninitialization failed!", kModule, __LINE__,
                               __func__);
        }
        hwMgr->functions.uninitializeThermalController = NULL;
    }
    ZYM_RegAccessUninitialize(hwMgr);
    if (modules->tablesUninitialize != NULL) {
        modules->tablesUninitialize(hwMgr);
    }
    ok = DestroyTables(hwMgr) && ok;
    ZYM_ClearSlotsOnUninitialize(hwMgr);
    hwMgr->pKIVO = NULL;
    return ok ? WM_Result_OK : WM_Result_Failed;
}

WM_Result ZYM_InitializePlatformCaps(ZYM_HwMgr* hwMgr)
{
    static const uint32_t kClearedAtStart[] = {
        ZYM_CAP(0, 6), ZYM_CAP(0, 7),  ZYM_CAP(0, 8),  ZYM_CAP(0, 15), ZYM_CAP(1, 7),
        ZYM_CAP(1, 8), ZYM_CAP(1, 29), ZYM_CAP(2, 0),  ZYM_CAP(2, 1),  ZYM_CAP(2, 4),
        ZYM_CAP(2, 8), ZYM_CAP(2, 10), ZYM_CAP(2, 17), ZYM_CAP(2, 19), ZYM_CAP(2, 23),
    };
    static const KeyCap kTransitionKeys[] = {
        {"WM_DisableEngineTransition", 0, ZYM_CAP(0, 7)},
        {"WM_DisableMemoryTransition", 0, ZYM_CAP(0, 8)},
        {"WM_DisableVoltageTransition", 0, ZYM_CAP(0, 6)},
    };
    static const KeyCap kGatingKeys[] = {
        {"WM_DynamicPCIEGen2Enabled", 1, ZYM_CAP(0, 29)},
        {"WM_MGCGDisable", 0, ZYM_CAP(1, 7)},
        {"WM_MGCGCGTSSMDisable", 0, ZYM_CAP(1, 8)},
        {"WM_LSCGDisable", 1, ZYM_CAP(2, 17)},
    };
    static const KeyCap kStateKeys[] = {
        {"WM_StayInBootState", 0, ZYM_CAP(1, 12)},
        {"WM_DisableLightSleep", 0, ZYM_CAP(2, 0)},
        {"WM_DisableDPM", 0, ZYM_CAP(2, 4)},
        {"WM_UserMaxClockForMultiDisplays", 0, ZYM_CAP(2, 19)},
        {"WM_DisableSMUQVXHandshake", 0, ZYM_CAP(2, 23)},
    };
    static const KeyCap kEngineKeys[] = {
        {"WM_QVXDPM", 1, ZYM_CAP(2, 28)},          {"WM_QVNDPM", 1, ZYM_CAP(2, 29)},
        {"WM_SAMUDPM", 1, ZYM_CAP(2, 30)},         {"WM_ACPDPM", 1, ZYM_CAP(2, 31)},
        {"WM_PauseMMSessions", 1, ZYM_CAP(3, 22)},
    };
    const uint32_t family = hwMgr->chipFamily;
    size_t i;
    for (i = 0; i < sizeof kClearedAtStart / sizeof kClearedAtStart[0]; ++i) {
        ZYM_ClearCap(hwMgr, kClearedAtStart[i]);
    }
    ZYM_SetCap(hwMgr, ZYM_CAP(1, 10));
    ZYM_SetCap(hwMgr, ZYM_CAP(1, 24));
    ZYM_PutCap(hwMgr, ZYM_CAP(2, 11), WM_VantaCtrl_GetFirmwareCapabilityBit5(hwMgr) == 1);

    SetCapsOfKeys(hwMgr, kTransitionKeys, 2);
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 7)) || ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 8))) {
        ZYM_SetCap(hwMgr, ZYM_CAP(0, 6));
    }
    SetCapsOfKeys(hwMgr, kTransitionKeys + 2, 1);
    if (ZYM_ReadKey(hwMgr, "WM_CGCGDisable", 0) == 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(0, 22));
    }
    if (ZYM_ReadKey(hwMgr, "WM_MMClockGatingEnabled", 0) != 0 || IsApuFamily(family) ||
        family == ZYM_Family_Gorvale) {
        ZYM_SetCap(hwMgr, ZYM_CAP(0, 23));
    }
    if (ZYM_ReadKey(hwMgr, "WM_MemorySSEnabled", 1) != 0) {
        ZYM_PutCap(hwMgr, ZYM_CAP(0, 26), WM_VantaCtrl_IsSpreadSpectrumTablePresent(hwMgr));
    }
    if (ZYM_ReadKey(hwMgr, "WM_EngineSSEnabled", 1) != 0) {
        ZYM_PutCap(hwMgr, ZYM_CAP(0, 27), WM_VantaCtrl_IsSpreadSpectrumTablePresent(hwMgr));
    }
    SetCapsOfKeys(hwMgr, kGatingKeys, sizeof kGatingKeys / sizeof kGatingKeys[0]);
    if (family == ZYM_Family_Calvik ? KIVO_IsGfxPowerGatingSupported(hwMgr->pKIVO) != 0
                                    : ZYM_ReadKey(hwMgr, "WM_PowerGatingDisable", 0) == 0) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(1, 10));
    }
    SetCapsOfKeys(hwMgr, kStateKeys, sizeof kStateKeys / sizeof kStateKeys[0]);
    if (ZYM_ReadKey(hwMgr, "WM_DisablePCIePerformanceRequest", 0) == 0 &&
        KIVO_IsPCIEPerformanceRequestSupported(hwMgr->pKIVO)) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 10));
    }
    if (ZYM_ReadKey(hwMgr, "WM_ThermalAutoThrottlingEnable", 1) == 1) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 8));
    }
    if (IsApuFamily(family)) {
        ZYM_SetCap(hwMgr, ZYM_CAP(0, 15));
        ZYM_SetCap(hwMgr, ZYM_CAP(0, 12));
    } else if (family == ZYM_Family_Quist) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 20));
    }
    SetCapsOfKeys(hwMgr, kEngineKeys, sizeof kEngineKeys / sizeof kEngineKeys[0]);
    if (!IsApuFamily(family)) {
        WM_VantaCtrl_ReadPlatformConfiguration(hwMgr);
    }
    return WM_Result_OK;
}

uint32_t ZYM_GetPowerStateSize(ZYM_HwMgr* hwMgr)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)") ||
        !SLOT_GIVEN(hwMgr->functions.getPowerStateSize, "(NULL != pHwMgr->getPowerStateSize)")) {
        return 0;
    }
    return hwMgr->functions.getPowerStateSize(hwMgr);
}

uint32_t ZYM_GetPCIeLaneWidth(ZYM_HwMgr* hwMgr)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)") ||
        !SLOT_GIVEN(hwMgr->functions.getPCIeLaneWidth, "(NULL != pHwMgr->getPCIeLaneWidth)")) {
        return 0;
    }
    return hwMgr->functions.getPCIeLaneWidth(hwMgr);
}

uint32_t ZYM_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)") ||
        !SLOT_GIVEN(hwMgr->functions.getNumberOfWattmodeTableEntries,
                    "(NULL != pHwMgr->getNumberOfWattmodeTableEntries)")) {
        return 0;
    }
    return hwMgr->functions.getNumberOfWattmodeTableEntries(hwMgr);
}

WM_Result ZYM_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)") || !GIVEN(state, "(NULL != pPowerState)")) {
        return WM_Result_Failed;
    }
    if (!SLOT_GIVEN(hwMgr->functions.getWattmodeTableEntry,
                    "(NULL != pHwMgr->getWattmodeTableEntry)")) {
        return 0;
    }
    return hwMgr->functions.getWattmodeTableEntry(hwMgr, index, state);
}

static WM_Result DispatchOf(ZYM_HwMgr* hwMgr, uint32_t table, void* input)
{
    return ZYM_DispatchTable(hwMgr, ZYM_RuntimeTableAt(hwMgr, table), input, NULL);
}

WM_Result ZYM_SetupAsic(ZYM_HwMgr* hwMgr)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)")) {
        return WM_Result_Failed;
    }
    return DispatchOf(hwMgr, ZYM_Table_SetupAsic, NULL);
}

WM_Result ZYM_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* flag)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)") || !GIVEN(flag, "(NULL != pFlag)")) {
        return WM_Result_Failed;
    }
    if (hwMgr->pKIVO != NULL && hwMgr->pKIVO->vblankCheckOverride != 0) {
        *flag = 1;
        return WM_Result_OK;
    }
    if (!SLOT_GIVEN(hwMgr->functions.checkVBlankTime, "(NULL != pHwMgr->checkVBlankTime)")) {
        return WM_Result_Failed;
    }
    return hwMgr->functions.checkVBlankTime(hwMgr, flag);
}

WM_Result ZYM_SetPowerState(ZYM_HwMgr* hwMgr, const ZYM_PowerState* currentState,
                            const ZYM_PowerState* newState)
{
    ZYM_PowerStatePair pair;
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)") || !GIVEN(currentState, "(NULL != pCurrentPowerState)") ||
        !GIVEN(newState, "(NULL != pNewPowerState)")) {
        return WM_Result_Failed;
    }
    pair.currentState = currentState;
    pair.newState = newState;
    return DispatchOf(hwMgr, ZYM_Table_SetPowerState, &pair);
}

WM_Result ZYM_SetPCIeLaneWidth(ZYM_HwMgr* hwMgr, uint32_t lanes)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)")) {
        return WM_Result_Failed;
    }
    return DispatchOf(hwMgr, ZYM_Table_SetPCIeLaneWidth, &lanes);
}

static WM_Result DispatchWithState(ZYM_HwMgr* hwMgr, uint32_t table, const ZYM_PowerState* state,
                                   uint32_t line, const char* function)
{
    if (!Given(hwMgr, "(NULL != pHwMgr)", "Invalid Input!", line, function) ||
        !Given(state, "(NULL != pState)", "Invalid Input!", line, function)) {
        return WM_Result_Failed;
    }
    return DispatchOf(hwMgr, table, (void*)(uintptr_t)state);
}

WM_Result ZYM_EnableDynamicStateManagement(ZYM_HwMgr* hwMgr, const ZYM_PowerState* state)
{
    return DispatchWithState(hwMgr, ZYM_Table_EnableDynamicStateManagement, state, __LINE__,
                             __func__);
}

WM_Result ZYM_DisableDynamicStateManagement(ZYM_HwMgr* hwMgr, const ZYM_PowerState* state)
{
    return DispatchWithState(hwMgr, ZYM_Table_DisableDynamicStateManagement, state, __LINE__,
                             __func__);
}

WM_Result ZYM_SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                  uint32_t designation, uint32_t levelIndex,
                                  const ZYM_PerformanceLevel* level)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)") || !GIVEN(state, "(NULL != pState)") ||
        !GIVEN(level, "(NULL != pPerformanceLevel)") ||
        !SLOT_GIVEN(hwMgr->functions.setPerformanceLevel,
                    "(NULL != pHwMgr->setPerformanceLevel)")) {
        return WM_Result_BadInput;
    }
    return hwMgr->functions.setPerformanceLevel(hwMgr, state, designation, levelIndex, level);
}

WM_Result ZYM_GetBusParameters(ZYM_HwMgr* hwMgr, ZYM_BusParameters* parameters)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)") || !GIVEN(parameters, "(NULL != pBusSpeedParameters)") ||
        !SLOT_GIVEN(hwMgr->functions.getBusParameters, "(NULL != pHwMgr->getBusParameters)")) {
        return WM_Result_BadInput;
    }
    return hwMgr->functions.getBusParameters(hwMgr, parameters);
}

static const void* EntriesOf(const ZYM_CountedTable* table)
{
    return table + 1;
}

WM_Result ZYM_GetQVNVoltage(ZYM_HwMgr* hwMgr, uint32_t evclk, uint32_t ecclk, uint32_t* voltage)
{
    const ZYM_CountedTable* table = hwMgr->dynamicStateInformation.qvnClockVoltageTable;
    const ZYM_QVNClockVoltageEntry* entries;
    WM_Result result = WM_Result_Failed;
    uint32_t found;
    uint32_t i;
    if ((evclk == 0 && ecclk == 0) || table == NULL || table->count == 0) {
        *voltage = 0;
        return WM_Result_OK;
    }
    entries = (const ZYM_QVNClockVoltageEntry*)EntriesOf(table);
    found = entries[table->count - 1].voltage;
    for (i = 0; i < table->count; ++i) {
        if (entries[i].evclk >= evclk && entries[i].ecclk >= ecclk) {
            found = entries[i].voltage;
            result = WM_Result_OK;
            break;
        }
    }
    *voltage = hwMgr->functions.adjustQVNVoltage != NULL
                   ? hwMgr->functions.adjustQVNVoltage(hwMgr, found)
                   : found;
    return result;
}

WM_Result ZYM_DisplayConfigurationChanged(ZYM_HwMgr* hwMgr)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)")) {
        return WM_Result_Failed;
    }
    return DispatchOf(hwMgr, ZYM_Table_DisplayConfigurationChanged, NULL);
}

WM_Result ZYM_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                    const ZYM_PowerState* currentState)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)") ||
        !SLOT_GIVEN(hwMgr->functions.applyStateAdjustRules,
                    "(NULL != pHwMgr->applyStateAdjustRules)")) {
        return WM_Result_Failed;
    }
    return hwMgr->functions.applyStateAdjustRules(hwMgr, newState, currentState);
}

WM_Result ZYM_SetMinimumPowerLevel(ZYM_HwMgr* hwMgr, uint32_t level)
{
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)")) {
        return WM_Result_Failed;
    }
    hwMgr->NORDOPowerLevel = level;
    return WM_Result_OK;
}

WM_Result ZYM_VerifyClockVoltageLimits(ZYM_HwMgr* hwMgr)
{
    ZYM_DynamicStateInformation* information;
    if (!GIVEN(hwMgr, "(NULL != pHwMgr)")) {
        return WM_Result_Failed;
    }
    information = &hwMgr->dynamicStateInformation;
    if (information->maxClockVoltageOnDC.vddc == 0) {
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Warning,
                      "Cannot find DC Clock Voltage Limits!\n");
        information->maxClockVoltageOnDC = information->maxClockVoltageOnAC;
    }
    return WM_Result_OK;
}

WM_Result ZYM_GetNORDOPowerLevel(ZYM_HwMgr* hwMgr, ZYM_NORDOPowerLimits* limits)
{
    const ZYM_CountedTable* table;
    const ZYM_ClockVoltageLimits* dc;
    uint32_t i;
    if (ZYM_VerifyClockVoltageLimits(hwMgr) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    table = hwMgr->dynamicStateInformation.VddcDependencyOnNORDOPWRL;
    dc = &hwMgr->dynamicStateInformation.maxClockVoltageOnDC;
    for (i = table != NULL ? table->count : 0; i > 1; --i) {
        const ZYM_NORDOPowerLevelEntry* entry =
            (const ZYM_NORDOPowerLevelEntry*)EntriesOf(table) + (i - 1);
        if (entry->vddc <= dc->vddc) {
            limits->engineClock = dc->engineClock;
            limits->memoryClock = dc->memoryClock;
            limits->level = entry->level;
            return WM_Result_OK;
        }
    }
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Warning,
                  "Cannot find NORDO PowerLevel from maxClockVoltage table!\n");
    return WM_Result_Failed;
}

WM_Result ZYM_RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                               const ZYM_InterruptCallback* callback)
{
    (void)hwMgr;
    (void)callback;
    return WM_Result_OK;
}

WM_Result ZYM_UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_OK;
}
