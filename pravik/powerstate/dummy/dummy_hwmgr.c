/*
 * Sets up a hardware manager whose power and thermal functions mostly record, log or refuse
 * instead of driving hardware. ZylDummy_Initialize allocates the private data, reads the
 * integrated system info for some families, builds the runtime tables and then fills the slots and
 * settings. ZylDummy_InitializeThermalController is a separate step that adds the thermal tables
 * and functions. The lane-width task and the system-info decoders share the private data, so it is
 * attached to the manager before either can run.
 */
#include "pravik/powerstate/dummy/dummy_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/slot_answers.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmsysteminfo.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_families.h"
#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "dummy_hwmgr";

enum { kDummyThermalController = 5, kFixedTemperature = 88000 };

static WM_Result UnInitialize(ZYM_HwMgr* hwMgr)
{
    /* A failed release is only reported. The pointer is cleared and OK answered all the same, so
       later code finds NULL instead of the old address. */
    if (KIVO_ReleaseMemory(hwMgr->pKIVO, hwMgr->pBackEndPrivateData) != WM_Result_OK) {
        WM_REPORT(
            "(WM_Result_OK == KIVO_ReleaseMemory(pHwMgr->pKIVO, pHwMgr->pBackEndPrivateData))",
            "Backend private data memory is not released!");
    }
    hwMgr->pBackEndPrivateData = NULL;
    return WM_Result_OK;
}

/* Tasks. */

WM_Result ZylDummy_TF_SetPCIeLaneWidth(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                       WM_Result resultSoFar)
{
    ZYM_DefaultPrivateData* data = ZYM_DefaultPrivateDataOf(hwMgr);
    /* The input is the address of the lane count, as ZYM_SetPCIeLaneWidth passes it. A null input
       becomes 0 lanes, which the range check below refuses, so it needs no check of its own. */
    const uint32_t lanes = input != NULL ? *(const uint32_t*)input : 0;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (data == NULL) {
        WM_REPORT("(NULL != p)", "Missing Private Data Area!");
        return WM_Result_Failed;
    }
    if (lanes < 1 || lanes > 16) {
        WM_REPORT("((lanes >= 1) && (lanes <= 16))", "Invalid number of PCIe Lanes!");
        return WM_Result_Failed;
    }
    /* The count is only recorded; no register is written here. A refused value, such as 0 or 17,
       leaves the earlier count in place. */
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
    /* A missing range is the one failure here; a given range is logged and neither checked nor
       stored. */
    if (range == NULL) {
        WM_REPORT("(NULL != range)", "Missing Input!");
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
    ZYM_DefaultPrivateData* data = (ZYM_DefaultPrivateData*)record;
    /* The dword at offset 20 is preferred, and a zero there falls back to the one at offset 16. */
    data->systemMemoryClock =
        WM_ViewDword(table, 20) != 0 ? WM_ViewDword(table, 20) : WM_ViewDword(table, 16);
    data->levelExtra1 = WM_ViewWord(table, 46);
    data->levelExtra2 = WM_ViewWord(table, 98);
    /* Marks the fields above as taken from the table; ZylDummy_Initialize leaves the flag at 0
       until a decoder has run. */
    data->systemInfoValid = 1;
}

/* The memory clock of the Glent layout, which the later APUs keep. */
static void DecodeApuSystemInfo(const WM_TableView* table, void* record)
{
    ZYM_DefaultPrivateData* data = (ZYM_DefaultPrivateData*)record;
    data->systemMemoryClock = WM_ViewDword(table, 12);
    data->systemInfoValid = 1;
}

/* The sizes match the last field that each decoder reads: the word at 98 ends at byte 100, and the
   dword at 12 in the layout below ends at byte 16. A decoder that reads further needs a larger
   number here. */
static const WM_SystemInfoLayout kLorvikSystemInfo = {100, DecodeLorvikSystemInfo};
static const WM_SystemInfoLayout kApuSystemInfo = {16, DecodeApuSystemInfo};

static WM_Result ReadIntegratedSystemInfo(ZYM_HwMgr* hwMgr, const WM_SystemInfoLayout* layout)
{
    ZYM_DefaultPrivateData* data = ZYM_DefaultPrivateDataOf(hwMgr);
    if (data == NULL) {
        WM_REPORT("(NULL != pData)", "Missing Private Data Structure!");
        return WM_Result_Failed;
    }
    /* The private data goes along as the untyped record that the decoders cast back to
       ZYM_DefaultPrivateData, so a new layout must decode into that same type. */
    return WM_ReadSystemInfo(hwMgr, layout, data);
}

/* Start-up. */

static WM_Result BuildRuntimeTables(ZYM_HwMgr* hwMgr)
{
    /* The lane width is the only table here with a task of its own; the pair of nulls ends the
       list. */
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
    /* Both loops test the result before each step, so building stops at the first failure and that
       result reaches ZylDummy_Initialize, which then undoes the start-up. */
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

/* Both level counts get the same default, and just four capability bits are touched: two cleared
   and two set. */
static void WriteSettings(ZYM_HwMgr* hwMgr)
{
    ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    platform->platformSetting3 = 10;
    platform->hardwareActivityPerformanceLevels = ZYM_DefaultLevelCount;
    platform->hardwarePerformanceLevels = ZYM_DefaultLevelCount;
    ZYM_ClearCap(hwMgr, ZYM_CAP(0, 5));
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 11));
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 12));
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 13));
}

WM_Result ZylDummy_Initialize(ZYM_HwMgr* hwMgr)
{
    ZYM_DefaultPrivateData* data;
    WM_Result result;
    if (hwMgr == NULL) {
        WM_REPORT("(NULL != pHwMgr)", "Invalid Parameter!");
        return WM_Result_Failed;
    }
    hwMgr->platformDescriptor.platformSetting2[0] = 375;
    hwMgr->platformDescriptor.platformSetting2[1] = 525;
    /* A failed allocation returns here, before the back-end pointer and the unInitialize slot are
       set, so there is nothing to release. */
    data = (ZYM_DefaultPrivateData*)KIVO_AllocateMemory(hwMgr->pKIVO, sizeof *data, 1);
    if (data == NULL) {
        return WM_Result_Failed;
    }
    /* Zeroing makes the fields that only a decoder fills, such as the memory clock, read as 0 on
       families without a system-info table. */
    KIVO_ZeroMemory(hwMgr->pKIVO, data, (uint32_t)sizeof *data);
    /* Starts at the widest count that the lane-width task accepts, until that task records
       another. */
    data->pcieLanes = 16;
    data->systemInfoValid = 0;
    hwMgr->pBackEndPrivateData = data;
    /* Must be set before the tables are built, because the failure path below releases the private
       data through this slot. */
    hwMgr->functions.unInitialize = UnInitialize;
    /* The answers of these reads are not looked at: start-up goes on without the table, and
       systemInfoValid tells whether a decoder ran. Other families skip the read altogether. */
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
    /* The default slots and the settings come last, so neither is written when a table cannot be
       built. */
    ZYM_FillDefaultSlots(hwMgr);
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
    /* The info is left unwritten, so a caller must go by the result. The two helpers below refuse
       in the same way and serve the fan-speed getters and setters. */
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

/* Stopping, uninitialising and resetting the fan speed succeed because there is nothing to undo,
   and the temperature is a constant. Every other fan call fails, so a caller sees that no fan can
   be read or set. */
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
    /* The tables are built first; on failure the controller type, the capability and the function
       slots stay as they were. */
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
