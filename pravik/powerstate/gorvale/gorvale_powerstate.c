#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"

static const char kModule[] = "gorvale_hwmgr";

_Static_assert(sizeof(ZylGorvalePowerState) == ZylGorvale_PowerStateSize,
               "the Gorvale part is the size the back end reports");
_Static_assert(sizeof(ZylGorvalePerformanceLevel) == 16, "a level is 16 bytes");
_Static_assert(sizeof(GorvaleSmcPerformanceLevel) == 148, "an SMC level is 148 bytes");
_Static_assert(sizeof(GorvaleSmcStateTable) == ZylGorvale_StateTableSize,
               "the SMC state table is 3012 bytes");
_Static_assert(offsetof(GorvaleSmcStateTable, ulvState) == GorvaleSmc_UlvStateOffset,
               "the ULV state sits at 488");
_Static_assert(offsetof(GorvaleSmcStateTable, driverState) == GorvaleSmc_DriverStateOffset,
               "the driver state sits at 640");
_Static_assert(offsetof(GorvaleSmcPerformanceLevel, powerEfficiencyRatio) == 142,
               "the efficiency ratio is the level's u16 at 142");
_Static_assert(sizeof(GorvaleSmcMcRegisterTable) == ZylGorvale_SmcMcRegisterTableSize,
               "the SMC MC register table is 1348 bytes");

enum {
    kClassificationACPI = 1u << 11,
    kPerformanceUiLabel = 5,
    /* Clock-info entry. */
    kInfoEngineClock = 0,
    kInfoMemoryClock = 3,
    kInfoVddc = 6,
    kInfoVddci = 8,
    kInfoPcieGen = 10,
    kInfoSize = 11,
    /* Firmware info. */
    kBootEngineClock = 8,
    kBootMemoryClock = 12,
    kBootVddc = 46,
    kBootVddci = 78,
    kBootMvdd = 92
};

ZylGorvalePrivateData* ZylGorvale_PrivateDataOf(ZYM_HwMgr* hwMgr)
{
    return (ZylGorvalePrivateData*)hwMgr->pBackEndPrivateData;
}

ZylGorvalePowerState* cast_ZylGorvalePowerState(ZYM_BackEndState* state)
{
    ZylGorvalePowerState* gorvale = (ZylGorvalePowerState*)(void*)state;
    if (gorvale->magic != ZylGorvale_Magic) {
        WM_REPORT("(ZylGorvale_Magic == pPowerState->magic)", "Invalid Powerstate Type!");
    }
    return gorvale;
}

const ZylGorvalePowerState* cast_const_ZylGorvalePowerState(const ZYM_BackEndState* state)
{
    return cast_ZylGorvalePowerState((ZYM_BackEndState*)(uintptr_t)state);
}

ZylGorvalePowerState* ZylGorvale_StateOf(ZYM_PowerState* state)
{
    return cast_ZylGorvalePowerState(ZYM_BackEndPartOf(state));
}

const ZylGorvalePowerState* ZylGorvale_ConstStateOf(const ZYM_PowerState* state)
{
    return ZylGorvale_StateOf((ZYM_PowerState*)(uintptr_t)state);
}

uint32_t ZylGorvale_HasQvxClocks(const ZylGorvalePowerState* state)
{
    return state->QvxClocks.VCLK != 0 || state->QvxClocks.DCLK != 0;
}

uint32_t ZylGorvale_GetPowerStateSize(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return ZylGorvale_PowerStateSize;
}

uint32_t ZylGorvale_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr)
{
    uint32_t count = 0;
    return WM_Tables_GetNumberOfWattmodeTableEntries(hwMgr, &count) == WM_Result_OK ? count : 0;
}

/* Leakage voltages. */

static int IsLeakageId(uint32_t id)
{
    return id >= ZylGorvale_FirstLeakageId && id <= ZylGorvale_LastLeakageId;
}

WM_Result ZylGorvale_GetLeakageVoltageFromLeakageIndex(ZYM_HwMgr* hwMgr, uint32_t leakageId,
                                                       uint16_t* voltage)
{
    const ZylGorvaleLeakageVoltageTable* table = &ZylGorvale_PrivateDataOf(hwMgr)->leakageVoltage;
    uint32_t i;
    if (voltage == NULL) {
        WM_REPORT("(NULL != leakageVoltage)", "leakageVoltage is NULL!");
        return WM_Result_BadInput;
    }
    if (!IsLeakageId(leakageId)) {
        return WM_Result_BadInput;
    }
    for (i = 0; i < table->count && i < GORVALE_LEAKAGE_VOLTAGES; ++i) {
        if (table->entries[i].leakageId == leakageId) {
            *voltage = table->entries[i].voltage;
            return WM_Result_OK;
        }
    }
    return WM_Result_Failed;
}

void ZylGorvale_InitLeakageVoltages(ZYM_HwMgr* hwMgr)
{
    ZylGorvaleLeakageVoltageTable* table = &ZylGorvale_PrivateDataOf(hwMgr)->leakageVoltage;
    uint16_t id;
    table->count = 0;
    for (id = ZylGorvale_FirstLeakageId; id <= ZylGorvale_LastBuiltLeakageId; ++id) {
        uint16_t voltage = 0;
        if (WM_VantaCtrl_GetLeakageVDDC(hwMgr, &voltage, id) == WM_Result_OK && voltage != 0 &&
            voltage != id) {
            table->entries[table->count].voltage = voltage;
            table->entries[table->count].leakageId = id;
            ++table->count;
        }
    }
}

/* A voltage that is a leakage id becomes the board's voltage of that id. */
static WM_Result ResolveLeakage(ZYM_HwMgr* hwMgr, uint32_t* voltage)
{
    uint16_t resolved = 0;
    if (!IsLeakageId(*voltage)) {
        return WM_Result_OK;
    }
    if (ZylGorvale_GetLeakageVoltageFromLeakageIndex(hwMgr, *voltage, &resolved) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Cannot find leakage voltage!");
        return WM_Result_Failed;
    }
    *voltage = resolved;
    return WM_Result_OK;
}

WM_Result ZylGorvale_PatchSingleDependencyTableBasedOnLeakage(
    ZYM_HwMgr* hwMgr, ZYM_ClockVoltageDependencyTable* table)
{
    ZYM_ClockVoltageEntry* entries;
    WM_Result result = WM_Result_OK;
    uint32_t i;
    if (table == NULL || table->count == 0) {
        return WM_Result_OK;
    }
    entries = ZYM_DependencyEntries(table);
    for (i = 0; i < table->count && result == WM_Result_OK; ++i) {
        result = ResolveLeakage(hwMgr, &entries[i].voltage);
    }
    for (i = table->count - 1; i-- > 0;) {
        if (entries[i].voltage > entries[i + 1].voltage) {
            entries[i].voltage = entries[i + 1].voltage;
        }
    }
    return result;
}

WM_Result ZylGorvale_PatchDependencyTablesBasedOnLeakage(ZYM_HwMgr* hwMgr)
{
    ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    ZYM_ClockVoltageDependencyTable* tables[] = {
        info->VddcDependencyOnSCLK, info->VddcDependencyOnMCLK, info->VddciDependencyOnMCLK};
    WM_Result result = WM_Result_OK;
    size_t i;
    for (i = 0; i < sizeof(tables) / sizeof(tables[0]); ++i) {
        const WM_Result table =
            ZylGorvale_PatchSingleDependencyTableBasedOnLeakage(hwMgr, tables[i]);
        if (result == WM_Result_OK) {
            result = table;
        }
    }
    return result;
}

/* Table entries. */

static WM_Result DecodeClockInfo(ZYM_HwMgr* hwMgr, ZYM_BackEndState* backEnd, uint32_t levelIndex,
                                 const WM_TableView* clockInfo)
{
    ZylGorvalePowerState* state = cast_ZylGorvalePowerState(backEnd);
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    ZylGorvalePerformanceLevel* level;
    uint32_t vddc;
    uint32_t slot;
    (void)levelIndex;
    if (!WM_ViewHolds(clockInfo, 0, kInfoSize)) {
        return WM_Result_Failed;
    }
    if ((data->mcDownloadFlags & ZylGorvale_McDownloadDisabled) == 0 &&
        data->maxMemoryClock < WM_ViewClock24(clockInfo, kInfoMemoryClock)) {
        data->maxMemoryClock = WM_ViewClock24(clockInfo, kInfoMemoryClock);
    }
    vddc = WM_ViewWord(clockInfo, kInfoVddc);
    if (ResolveLeakage(hwMgr, &vddc) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    /* The count stays at what the state holds, so later loops never pass the levels. */
    slot = state->performanceLevelCount;
    if (slot + 1 >= GORVALE_MAX_SMC_PERFORMANCE_LEVELS_PER_SWSTATE) {
        WM_REPORT(
            "(pPowerState->performanceLevelCount < "
            "GORVALE_MAX_SMC_PERFORMANCE_LEVELS_PER_SWSTATE)",
            "Performance levels exceeds SMC limit!");
        return WM_Result_Failed;
    }
    if (slot + 1 > hwMgr->platformDescriptor.hardwareActivityPerformanceLevels ||
        slot >= GORVALE_MAX_HARDWARE_POWERLEVELS) {
        WM_REPORT(
            "(pPowerState->performanceLevelCount <= "
            "pHwMgr->platformDescriptor.hardwareActivityPerformanceLevels)",
            "Performance levels exceeds Driver limit!");
        return WM_Result_Failed;
    }
    state->performanceLevelCount = (uint16_t)(slot + 1);
    level = &state->performanceLevels[slot];
    level->engineClock = WM_ViewClock24(clockInfo, kInfoEngineClock);
    level->memoryClock = WM_ViewClock24(clockInfo, kInfoMemoryClock);
    level->vddc = (uint16_t)vddc;
    level->vddci = WM_ViewWord(clockInfo, kInfoVddci);
    level->pcieGen = KIVO_SelectPCIeGen(hwMgr->pKIVO, data->pcieCapabilities,
                                        WM_ViewByte(clockInfo, kInfoPcieGen));
    level->reserved = 0;
    return WM_Result_OK;
}

static void RaiseLimit(uint32_t* limit, uint32_t value)
{
    if (*limit < value) {
        *limit = value;
    }
}

static void RecordClassification(ZylGorvalePrivateData* data, const ZYM_PowerState* generic,
                                 const ZylGorvalePerformanceLevel* first)
{
    if ((generic->classification & kClassificationACPI) != 0) {
        data->acpiVddc = first->vddc;
        data->acpiVddci = first->vddci;
        data->acpiPcieGen = first->pcieGen;
    } else if ((generic->classification & ZYM_Classification_UltraLowVoltage) != 0) {
        data->ulvLevel = *first;
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule,
                      WM_Severity_Information, "ULV State Found in WMTable");
    } else if ((generic->classification & ZYM_Classification_Boot) != 0) {
        data->BACOS.bestMatch = first->vddc;
        data->BACOS.bootLevel = *first;
    }
}

static void RecordVoltageRange(ZylGorvalePrivateData* data, const ZylGorvalePowerState* state)
{
    const ZylGorvalePerformanceLevel* first = &state->performanceLevels[0];
    const ZylGorvalePerformanceLevel* top =
        &state->performanceLevels[state->performanceLevelCount - 1];
    if (data->minVddc == 0 || first->vddc < data->minVddc) {
        data->minVddc = first->vddc;
    }
    if (top->vddc > data->maxVddc) {
        data->maxVddc = top->vddc;
    }
}

static void RaiseAcLimits(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state)
{
    const ZylGorvalePerformanceLevel* top =
        &state->performanceLevels[state->performanceLevelCount - 1];
    ZYM_ClockVoltageLimits* ac = &hwMgr->dynamicStateInformation.maxClockVoltageOnAC;
    RaiseLimit(&ac->engineClock, top->engineClock);
    RaiseLimit(&ac->memoryClock, top->memoryClock);
    RaiseLimit(&ac->vddc, top->vddc);
    RaiseLimit(&ac->vddci, top->vddci);
}

static void RecordState(ZYM_HwMgr* hwMgr, const ZYM_PowerState* generic,
                        ZylGorvalePowerState* state, WM_Result result)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    if (generic->capabilityBit14 == 0) {
        state->dcCompatible = 1;
    }
    RecordClassification(data, generic, &state->performanceLevels[0]);
    state->QvxClocks.VCLK = generic->extraClock1;
    state->QvxClocks.DCLK = generic->extraClock2;
    state->pcieLanes = generic->pcieLanes;
    if (state->performanceLevelCount == 0) {
        return;
    }
    RecordVoltageRange(data, state);
    if (result == WM_Result_OK && generic->uiLabel == kPerformanceUiLabel) {
        RaiseAcLimits(hwMgr, state);
    }
}

WM_Result ZylGorvale_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state)
{
    ZylGorvalePowerState* gorvale = (ZylGorvalePowerState*)(void*)ZYM_BackEndPartOf(state);
    WM_Result result;
    KIVO_ZeroMemory(hwMgr->pKIVO, gorvale, ZylGorvale_PowerStateSize);
    gorvale->magic = ZylGorvale_Magic;
    result = WM_Tables_GetWattmodeTableEntry(hwMgr, index, state, DecodeClockInfo);
    RecordState(hwMgr, state, gorvale, result);
    return result;
}

/* The boot state from the firmware information. */

typedef struct BootValues {
    ZYM_PerformanceLevel level;
    uint16_t mvdd;
} BootValues;

static WM_Result ReadBootValues(ZYM_HwMgr* hwMgr, const WM_TableView* info, BootValues* boot)
{
    const uint32_t format = WM_ViewFormatRevision(info);
    const uint32_t content = WM_ViewContentRevision(info);
    const int withVddci = format == 2 && content >= 2;
    (void)hwMgr;
    if (!((format == 1 && content >= 4) || (format == 2 && content >= 1)) ||
        !WM_ViewHolds(info, kBootVddc, 2) || (withVddci && !WM_ViewHolds(info, kBootMvdd, 2))) {
        return WM_Result_Failed;
    }
    boot->level.engineClock = WM_ViewDword(info, kBootEngineClock);
    boot->level.memoryClock = WM_ViewDword(info, kBootMemoryClock);
    boot->level.vddc = WM_ViewWord(info, kBootVddc);
    boot->level.vddci = withVddci ? WM_ViewWord(info, kBootVddci) : 0;
    boot->mvdd = withVddci ? WM_ViewWord(info, kBootMvdd) : 0;
    return WM_Result_OK;
}

static void RecordBootState(ZylGorvalePrivateData* data, const ZylGorvalePowerState* state,
                            const ZYM_PerformanceLevel* boot)
{
    uint32_t i;
    data->bootState.magic = state->magic;
    data->bootState.performanceLevelCount = state->performanceLevelCount;
    data->bootState.dcCompatible = state->dcCompatible;
    data->bootState.pcieLanes = state->pcieLanes;
    for (i = 0; i < GORVALE_MAX_HARDWARE_POWERLEVELS; ++i) {
        ZylGorvalePerformanceLevel* level = &data->bootState.performanceLevels[i];
        level->engineClock = boot->engineClock;
        level->memoryClock = boot->memoryClock;
        level->vddc = (uint16_t)boot->vddc;
        level->vddci = (uint16_t)boot->vddci;
    }
}

WM_Result ZylGorvale_PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* backEnd)
{
    ZylGorvalePowerState* state = cast_ZylGorvalePowerState(backEnd);
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    WM_TableView info;
    BootValues boot = {{0, 0, 0, 0, {0, 0}}, 0};
    WM_Result result;
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_FirmwareInfoTable, &info) != WM_Result_OK) {
        return WM_Result_OK;
    }
    result = ReadBootValues(hwMgr, &info, &boot);
    WM_ReturnBiosTable(hwMgr, &info);
    if (result != WM_Result_OK) {
        return result;
    }
    data->bootMvdd = boot.mvdd;
    RecordBootState(data, state, &boot.level);
    ZylGorvale_SetPerformanceLevel(hwMgr, backEnd, ZYM_PerformanceLevelDesignation_Activity, 0,
                                   &boot.level);
    return ZylGorvale_SetPerformanceLevel(hwMgr, backEnd, ZYM_PerformanceLevelDesignation_Activity,
                                          1, &boot.level);
}
