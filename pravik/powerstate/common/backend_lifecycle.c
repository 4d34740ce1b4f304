/*
 * Takes a family back end through start-up and tear-down around the state held in the hardware
 * manager. Start-up allocates zeroed records, writes platform words and capabilities, fills
 * function slots and turns lists of master tables into runtime tables; tear-down releases the
 * records and clears their pointers. Capabilities steer the choices: 1:12 picks the stay-in-boot
 * lists and 2:4 takes out what belongs to DPM, so they have to be settled before the tables are
 * built. The SMC and APU builders differ in their rows but share one build loop.
 */
#include "pravik/powerstate/common/backend_lifecycle.h"

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"

static const char kModule[] = "backend_lifecycle";

void ZYM_CheckThrottlingSources(ZYM_HwMgr* hwMgr)
{
    /* Either capability alone is a valid setup and stays; only the pair is cleared. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 24)) && ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 2))) {
        ZYM_ClearCap(hwMgr, ZYM_CAP(0, 24));
        ZYM_ClearCap(hwMgr, ZYM_CAP(2, 2));
        WM_Warning("FALSE",
                   "Misconfiguration: Throttling was enabled on both AC->DC and 'Regulator "
                   "Hot' events. Disabling both!",
                   kModule, __LINE__, __func__);
    }
}

WM_Result ZYM_StartUpOrTearDown(ZYM_HwMgr* hwMgr, ZYM_Slot startUp, ZYM_Slot unInitialize)
{
    WM_Result result;
    if (hwMgr == NULL) {
        WM_AssertionFailed("(NULL != pHwMgr)", "Invalid Parameter!", kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    /* Done before the start-up, so that startUp already sees the capabilities as they will stay. */
    ZYM_CheckThrottlingSources(hwMgr);
    result = startUp(hwMgr);
    if (result != WM_Result_OK) {
        /* This can follow a start-up that got only part of the way, so unInitialize has to cope
           with records that were never allocated. Its own result is dropped, and the caller sees
           why the start-up failed. */
        unInitialize(hwMgr);
    }
    return result;
}

WM_Result ZYM_BuildRuntimeTables(ZYM_HwMgr* hwMgr, const ZYM_TableChoice* tables, size_t count)
{
    /* Read once before the loop, so all rows of one build take their list from the same column. */
    const int stayInBoot = ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 12)) != 0;
    size_t i;
    for (i = 0; i < count; ++i) {
        const WM_Result result =
            ZYM_ConstructTable(hwMgr, stayInBoot ? tables[i].stayInBoot : tables[i].master,
                               ZYM_RuntimeTableAt(hwMgr, tables[i].table));
        if (result != WM_Result_OK) {
            /* Tables built before the failing one are left as they are; undoing them is up to the
               caller. */
            return result;
        }
    }
    return WM_Result_OK;
}

static const ZYM_MasterTable* ListOrEmpty(const ZYM_MasterTable* master)
{
    return master != NULL ? master : &ZYM_EmptyMasterTable;
}

WM_Result ZYM_ConstructMMClockTables(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* const* masters)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    WM_Result result = WM_Result_OK;
    uint32_t i;
    /* A null array skips the loop and gives OK. Otherwise it must hold ZYM_MMClockTables lists,
       which are passed on as they are, without the empty table standing in for a null one. The
       result in the loop condition stops at the first failure. */
    for (i = 0; masters != NULL && i < ZYM_MMClockTables && result == WM_Result_OK; ++i) {
        result = ZYM_ConstructTable(hwMgr, masters[i], &data->mmClockTables[i]);
    }
    return result;
}

WM_Result ZYM_BuildSmcRuntimeTables(ZYM_HwMgr* hwMgr, const ZYM_SmcMasters* masters)
{
    const ZYM_MasterTable* const empty = &ZYM_EmptyMasterTable;
    const ZYM_MasterTable* const stayInBoot = &ZYM_StayInBootMasterTable;
    const ZYM_MasterTable* const setupAsic = ListOrEmpty(masters->setupAsic);
    const ZYM_MasterTable* const disableDsm = ListOrEmpty(masters->disableDynamicStateManagement);
    const ZYM_MasterTable* const enableDsm = ListOrEmpty(masters->enableDynamicStateManagement);
    const ZYM_MasterTable* const display = ListOrEmpty(masters->displayConfigurationChanged);
    const ZYM_MasterTable* const disableGatings = ListOrEmpty(masters->disableClockPowerGatings);
    const ZYM_MasterTable* const tdpLimit = ListOrEmpty(masters->setTDPLimit);
    const ZYM_MasterTable* const nearTdpLimit = ListOrEmpty(masters->setNearTDPLimit);
    /* Each row gives the runtime table, its usual list and its list while the boot state stays.
       Rows with the same list twice do not depend on capability 1:12, so set-up, display changes
       and the TDP limits work the same in both cases. Row order is build order. */
    const ZYM_TableChoice tables[] = {
        {ZYM_Table_SetupAsic, setupAsic, setupAsic},
        {ZYM_Table_PowerDownAsic, empty, empty},
        {ZYM_Table_SetPowerState, ListOrEmpty(masters->setPowerState), stayInBoot},
        {ZYM_Table_ResetAsic, ListOrEmpty(masters->resetAsic), stayInBoot},
        {ZYM_Table_SetPCIeLaneWidth, ListOrEmpty(masters->setPCIeLaneWidth), stayInBoot},
        {ZYM_Table_Runtime8, empty, empty},
        {ZYM_Table_DisableDynamicStateManagement, disableDsm, disableDsm},
        {ZYM_Table_EnableDynamicStateManagement, enableDsm, enableDsm},
        {ZYM_Table_DisplayConfigurationChanged, display, display},
        {ZYM_Table_DisableClockPowerGatings, disableGatings, disableGatings},
        {ZYM_Table_EnableClockPowerGatings, empty, empty},
        {ZYM_Table_SetTDPLimit, tdpLimit, tdpLimit},
        {ZYM_Table_SetNearTDPLimit, nearTdpLimit, nearTdpLimit},
        {ZYM_Table_UpdateMMClockGating, ListOrEmpty(masters->updateMMClockGating), empty},
    };
    const WM_Result result = ZYM_BuildRuntimeTables(hwMgr, tables, WM_COUNT(tables));
    /* The multimedia tables are tried only once the runtime tables are complete, so a failure
       above is returned unchanged. */
    return result != WM_Result_OK ? result
                                  : ZYM_ConstructMMClockTables(hwMgr, masters->mmClockTables);
}

const ZYM_MasterTable* ZYM_DpmMasterTable(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* master)
{
    return ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 4)) ? &ZYM_EmptyMasterTable : master;
}

int ZYM_FillDpmSlots(ZYM_HwMgr* hwMgr, const ZYM_HwMgrFunctions* functions)
{
    /* Tested before anything is installed, so without DPM not a single slot changes and the 0
       tells the caller so. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 4))) {
        return 0;
    }
    ZYM_InstallFunctions(hwMgr, functions);
    return 1;
}

enum { kApuMemoryKind = 2, kAllocationFailed = 9, kBacklightBlockSize = 40, kApuLevels = 5 };

static void* AllocateZeroed(ZYM_HwMgr* hwMgr, uint32_t size)
{
    void* block = KIVO_AllocateMemory(hwMgr->pKIVO, size, kApuMemoryKind);
    /* Zeroing is skipped when the host gave no memory; the null goes back for the caller to check. */
    if (block != NULL) {
        KIVO_ZeroMemory(hwMgr->pKIVO, block, size);
    }
    return block;
}

WM_Result ZYM_AllocateApuRecords(ZYM_HwMgr* hwMgr, uint32_t privateSize)
{
    /* Both blocks are requested before either is checked, so on failure one of them may be held.
       Its pointer is already in the manager, where ZYM_ReleaseApuRecords finds it and passes over
       the null one. */
    hwMgr->pBackEndPrivateData = AllocateZeroed(hwMgr, privateSize);
    hwMgr->pABM = AllocateZeroed(hwMgr, kBacklightBlockSize);
    return hwMgr->pBackEndPrivateData != NULL && hwMgr->pABM != NULL ? WM_Result_OK
                                                                     : kAllocationFailed;
}

void ZYM_WriteApuPlatformSettings(ZYM_HwMgr* hwMgr)
{
    ZYM_WriteApuPlatformWords(hwMgr);
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 9));
}

void ZYM_WriteApuPlatformWords(ZYM_HwMgr* hwMgr)
{
    ZYM_WritePlatformWords(hwMgr, kApuLevels);
}

void ZYM_WritePlatformWords(ZYM_HwMgr* hwMgr, uint32_t levels)
{
    ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 17));
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 9));
    platform->hardwareActivityPerformanceLevels = levels;
    platform->hardwarePerformanceLevels = levels;
    platform->platformSetting3 = 50;
    platform->platformSetting2[0] = 500;
    platform->platformSetting2[1] = 500;
    platform->platformSetting1 = 0x20000400;
}

void ZYM_WriteSmcPlatformSettings(ZYM_HwMgr* hwMgr, uint32_t levels)
{
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 12));
    /* The default of 1 means a missing key leaves capability 0:13 alone; only an explicit 0 sets
       it. */
    if (ZYM_ReadKey(hwMgr, "WM_DisableUPRStateInDC", 1) == 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(0, 13));
    }
    ZYM_WritePlatformWords(hwMgr, levels);
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 30));
}

static const char kReleaseFailed[] = "(WM_Result_OK == result)";

WM_Result ZYM_ReleaseBlock(ZYM_HwMgr* hwMgr, void* block, const char* condition,
                           const char* failure)
{
    /* Nothing to release counts as success, which lets tear-down run after a partial start-up or a
       second time. */
    if (block == NULL) {
        return WM_Result_OK;
    }
    /* The block comes by value, so clearing the field that held it is left to the caller. The
       condition is only text for the report and is not evaluated. */
    if (KIVO_ReleaseMemory(hwMgr->pKIVO, block) != WM_Result_OK) {
        WM_REPORT(condition, failure);
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

WM_Result ZYM_ReleaseBackEndRecords(ZYM_HwMgr* hwMgr)
{
    ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    /* Both releases run before either result is looked at, so a refused private record does not
       keep the NORDO table from being released. */
    const WM_Result privateData =
        ZYM_ReleaseBlock(hwMgr, hwMgr->pBackEndPrivateData, kReleaseFailed,
                         "Backend private data memory is not released!");
    const WM_Result nordo = ZYM_ReleaseBlock(hwMgr, info->VddcDependencyOnNORDOPWRL, kReleaseFailed,
                                             "VddcDependencyOnNORDOPWRL memory is not released!");
    /* Cleared even after a refused release, so a repeated tear-down does not hand the same block
       to the host twice. */
    hwMgr->pBackEndPrivateData = NULL;
    info->VddcDependencyOnNORDOPWRL = NULL;
    /* When both fail, the private record's result is the one returned. */
    return privateData != WM_Result_OK ? privateData : nordo;
}

WM_Result ZYM_ReleaseApuRecords(ZYM_HwMgr* hwMgr)
{
    ZYM_DynamicStateInformation* info = &hwMgr->dynamicStateInformation;
    (void)ZYM_ReleaseBlock(
        hwMgr, info->VddcDependencyOnNORDOPWRL, kReleaseFailed,
        "pHwMgr->dynamicStateInformation.VddcDependencyOnNORDOPWRL memory is not released!");
    /* Each pointer is cleared whatever the release gave, so calling this again finds only nulls
       and does nothing. */
    info->VddcDependencyOnNORDOPWRL = NULL;
    (void)ZYM_ReleaseBlock(hwMgr, hwMgr->pABM, kReleaseFailed,
                           "ABM Backend private data memory is not released!");
    hwMgr->pABM = NULL;
    (void)ZYM_ReleaseBlock(hwMgr, hwMgr->pBackEndPrivateData, kReleaseFailed,
                           "Backend private data memory is not released!");
    hwMgr->pBackEndPrivateData = NULL;
    return WM_Result_OK;
}

/* Puts one list in both columns, so capability 1:12 makes no difference to an APU's tables. */
#define TABLE(index, list) \
    {                      \
        index, list, list  \
    }

WM_Result ZYM_BuildApuRuntimeTables(ZYM_HwMgr* hwMgr, const ZYM_ApuMasters* masters)
{
    const ZYM_MasterTable* const empty = &ZYM_EmptyMasterTable;
    /* The DPM choice is made while this array is filled, so capability 2:4 must be final by now.
       Unlike in the SMC build, a null list is not replaced by the empty table here. */
    const ZYM_TableChoice tables[] = {
        TABLE(ZYM_Table_SetupAsic, masters->setupAsic),
        TABLE(ZYM_Table_ResetAsic, ZYM_DpmMasterTable(hwMgr, masters->resetAsic)),
        TABLE(ZYM_Table_PowerDownAsic, masters->powerDownAsic),
        TABLE(ZYM_Table_SetPowerState, masters->setPowerState),
        TABLE(ZYM_Table_SetPCIeLaneWidth, empty),
        TABLE(ZYM_Table_Runtime8, empty),
        TABLE(ZYM_Table_DisableDynamicStateManagement,
              ZYM_DpmMasterTable(hwMgr, masters->disableDynamicStateManagement)),
        TABLE(ZYM_Table_EnableDynamicStateManagement,
              ZYM_DpmMasterTable(hwMgr, masters->enableDynamicStateManagement)),
        TABLE(ZYM_Table_DisableClockPowerGatings, masters->disableClockPowerGatings),
        TABLE(ZYM_Table_EnableClockPowerGatings, masters->enableClockPowerGatings),
        TABLE(ZYM_Table_SetTDPLimit, empty),
        TABLE(ZYM_Table_SetNearTDPLimit, empty),
        TABLE(ZYM_Table_UpdateMMClockGating, empty),
        TABLE(ZYM_Table_DisplayConfigurationChanged, masters->displayConfigurationChanged),
    };
    return ZYM_BuildRuntimeTables(hwMgr, tables, sizeof tables / sizeof tables[0]);
}

#undef TABLE
