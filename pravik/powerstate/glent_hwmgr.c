/*
 * Brings up and tears down the Glent back end of the hardware manager. Start-up allocates the
 * private data and the backlight block, then builds the runtime tables and the six multimedia
 * clock tables; the function slots and platform settings are written only after all of that
 * succeeded. A failed start-up runs the same tear-down as a normal shutdown, so the tear-down has
 * to cope with a partly built state. The multimedia tables live inside the private data and are
 * reached by index, which ties together the order of several arrays.
 */
#include "pravik/powerstate/glent_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/backend_lifecycle.h"
#include "pravik/powerstate/dummy_hwmgr.h"
#include "pravik/powerstate/host.h"
#include "pravik/powerstate/jostra_clockgating.h"
#include "pravik/powerstate/tasktables.h"
#include "pravik/powerstate/wattmode.h"
#include "pravik/powerstate/wmpcielanes.h"

static const char kModule[] = "glent_hwmgr";

#define REPORT(condition, message) \
    WM_AssertionFailed(condition, message, kModule, __LINE__, __func__)
#define COUNT(array) (sizeof(array) / sizeof((array)[0]))

enum { kMemoryKind = 2, kAllocationFailed = 9, kBacklightBlockSize = 40 };

/* Gives the typed view of the untyped back-end pointer. The result is NULL before a successful
   allocation and again after ZylGlent_UnInitialize. */
ZylGlentPrivateData* ZylGlent_PrivateDataOf(ZYM_HwMgr* hwMgr)
{
    return (ZylGlentPrivateData*)hwMgr->pBackEndPrivateData;
}

/* Runtime tables. */

static WM_Result BuildTables(ZYM_HwMgr* hwMgr)
{
    /* Each row names a runtime table and two candidate master tables. Both candidates are the same
       in every row, so whichever is chosen, the result does not differ. Only the two clock and
       power gating rows use masters of Glent itself. */
    static const ZYM_TableChoice kTables[] = {
        {ZYM_Table_SetupAsic, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_ResetAsic, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_PowerDownAsic, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_SetPowerState, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_SetPCIeLaneWidth, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_Runtime8, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_DisableDynamicStateManagement, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_EnableDynamicStateManagement, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_DisableClockPowerGatings, &ZylGlent_DisableClockPowerGatingsMaster,
         &ZylGlent_DisableClockPowerGatingsMaster},
        {ZYM_Table_EnableClockPowerGatings, &ZylGlent_EnableClockPowerGatingsMaster,
         &ZylGlent_EnableClockPowerGatingsMaster},
        {ZYM_Table_SetTDPLimit, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_SetNearTDPLimit, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_UpdateMMClockGating, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
        {ZYM_Table_DisplayConfigurationChanged, &ZYM_EmptyMasterTable, &ZYM_EmptyMasterTable},
    };
    return ZYM_BuildRuntimeTables(hwMgr, kTables, COUNT(kTables));
}

/* Maps an index from 0 to 5 to a table inside the private data; index 3, for example, gives
   mmClockOffTable. The order must match ZylGlent_MultimediaMasters and the messages in
   DestroyMultimediaTables, or a table is built from the wrong master or reported under the wrong
   name. */
static ZYM_RuntimeTable* MultimediaTable(ZylGlentPrivateData* data, size_t index)
{
    ZYM_RuntimeTable* const tables[] = {&data->avpClockOnTable,  &data->avpClockOffTable,
                                        &data->mmClockOnTable,   &data->mmClockOffTable,
                                        &data->idctClockOnTable, &data->idctClockOffTable};
    return tables[index];
}

static WM_Result BuildMultimediaTables(ZYM_HwMgr* hwMgr)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    size_t i;
    for (i = 0; i < COUNT(ZylGlent_MultimediaMasters); ++i) {
        const WM_Result result =
            ZYM_ConstructTable(hwMgr, ZylGlent_MultimediaMasters[i], MultimediaTable(data, i));
        /* Stops at the first failure. Tables built before it are left to ZylGlent_UnInitialize,
           which goes through all six. */
        if (result != WM_Result_OK) {
            return result;
        }
    }
    return WM_Result_OK;
}

/* Slots. */

static WM_Result Zero(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    /* This 0 is the gating level being reported, not a status; success is WM_Result_OK, which is
       1. */
    return 0;
}

static WM_Result NotImplementedValue(ZYM_HwMgr* hwMgr, uint32_t value)
{
    (void)hwMgr;
    (void)value;
    return WM_Result_NotImplemented;
}

static WM_Result OkTwoValues(ZYM_HwMgr* hwMgr, uint32_t first, uint32_t second)
{
    (void)hwMgr;
    (void)first;
    (void)second;
    return WM_Result_OK;
}

/* Several of these slots lead to placeholders that answer WM_Result_OK without touching the
   hardware, so success from them does not prove that a block changed state. Only
   setClockGatingOverride openly answers that it is not implemented. */
static void FillGatingSlots(ZYM_HwMgr* hwMgr)
{
    hwMgr->updateClockGating = ZylGlent_UpdateClockGating;
    hwMgr->updatePowerGating = OkTwoValues;
    hwMgr->getClockGatingStatus = ZylJostra_GetClockGatingStatus;
    hwMgr->setClockGatingOverride = NotImplementedValue;
    hwMgr->getClockGatingLevel = Zero;
    hwMgr->setQVXBusy = ZylGlent_SetQvxBusy;
    hwMgr->powerGateQVX = ZylGlent_SMU_PowerDownQvx;
    hwMgr->enableNbPowerGating = ZylGlent_EnableGfxPowerGating;
    hwMgr->powerUpDownPCIe = ZylGlent_SMU_PowerUpDownPCIe;
    hwMgr->setPCIePowerGating = ZylGlent_SMU_SetPCIePowerGating;
    hwMgr->setDisplayPhyFlag = ZylGlent_SetDisplayPhyFlag;
    hwMgr->getDisplayPhyAccessInfo = ZylGlent_GetDisplayPhyAccessInfo;
    hwMgr->powerDownDisplayPhys = ZylGlent_PowerDownDisplayPhys;
    hwMgr->powerUpDisplayPhys = ZylGlent_PowerUpDisplayPhys;
}

static void FillSlots(ZYM_HwMgr* hwMgr)
{
    /* The defaults go in first, because the assignments after them replace some of the same slots;
       run last, they could overwrite the Glent entries. */
    ZylDummy_FillDefaultSlots(hwMgr);
    ZylGlent_FillStateSlots(hwMgr);
    hwMgr->getPCIeLaneWidth = WM_Halvo_GetPCIeLaneWidth;
    hwMgr->unInitialize = ZylGlent_UnInitialize;
    FillGatingSlots(hwMgr);
}

static void WritePlatformSettings(ZYM_HwMgr* hwMgr)
{
    ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 17));
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 9));
    ZYM_SetCap(hwMgr, ZYM_CAP(1, 9));
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 9));
    platform->hardwareActivityPerformanceLevels = ZylGlent_MaxLevels;
    platform->hardwarePerformanceLevels = ZylGlent_MaxLevels;
    platform->platformSetting3 = 50;
    platform->platformSetting2[0] = 500;
    platform->platformSetting2[1] = 500;
    platform->platformSetting1 = 0x20000400;
}

/* Start-up. */

static WM_Result Allocate(ZYM_HwMgr* hwMgr)
{
    ZylGlentPrivateData* data =
        KIVO_AllocateMemory(hwMgr->pKIVO, (uint32_t)sizeof(ZylGlentPrivateData), kMemoryKind);
    /* The zeroing matters for a failed start-up: if BuildTables fails, the tear-down still
       destroys all six multimedia tables, and they must then read as zeros rather than as leftover
       memory. */
    if (data != NULL) {
        KIVO_ZeroMemory(hwMgr->pKIVO, data, (uint32_t)sizeof(ZylGlentPrivateData));
    }
    /* Stored even when NULL, and the second allocation is tried regardless, so both pointers are
       either valid or NULL by the time the tear-down looks at them. */
    hwMgr->pBackEndPrivateData = data;
    hwMgr->pABM = KIVO_AllocateMemory(hwMgr->pKIVO, kBacklightBlockSize, kMemoryKind);
    if (hwMgr->pABM != NULL) {
        KIVO_ZeroMemory(hwMgr->pKIVO, hwMgr->pABM, kBacklightBlockSize);
    }
    return data != NULL && hwMgr->pABM != NULL ? WM_Result_OK : kAllocationFailed;
}

/* Each step runs only if the one before it succeeded. BuildMultimediaTables needs the private data
   from Allocate, since it constructs the tables inside that block. */
static WM_Result StartUp(ZYM_HwMgr* hwMgr)
{
    WM_Result result = Allocate(hwMgr);
    if (result == WM_Result_OK) {
        result = BuildTables(hwMgr);
    }
    if (result == WM_Result_OK) {
        result = BuildMultimediaTables(hwMgr);
    }
    return result;
}

WM_Result ZylGlent_Initialize(ZYM_HwMgr* hwMgr)
{
    const WM_Result result = StartUp(hwMgr);
    if (result != WM_Result_OK) {
        /* Called directly, because the unInitialize slot is filled only further down, on the
           success path. */
        ZylGlent_UnInitialize(hwMgr);
        return result;
    }
    FillSlots(hwMgr);
    WritePlatformSettings(hwMgr);
    return WM_Result_OK;
}

static void DestroyMultimediaTables(ZYM_HwMgr* hwMgr)
{
    static const char* const kFailures[] = {
        "Failed to release AVP clock on memory!",  "Failed to release AVP clock off memory!",
        "Failed to release MM clock on memory!",   "Failed to release MM clock off memory!",
        "Failed to release IDCT clock on memory!", "Failed to release IDCT clock off memory!"};
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    size_t i;
    for (i = 0; i < COUNT(kFailures); ++i) {
        /* A failed destroy is only warned about, and the loop goes on so that the remaining tables
           still get their turn. */
        if (ZYM_DestroyTable(hwMgr, MultimediaTable(data, i)) != WM_Result_OK) {
            WM_Warning("(WM_Result_OK == result)", kFailures[i], kModule, __LINE__, __func__);
        }
    }
}

/* Frees a block through the address of its pointer. A NULL block skips the release call, and the
   pointer is cleared even when the release fails, so a second tear-down does not release the same
   block twice. */
static void Release(ZYM_HwMgr* hwMgr, void** block, const char* condition, const char* failure)
{
    if (*block != NULL && KIVO_ReleaseMemory(hwMgr->pKIVO, *block) != WM_Result_OK) {
        REPORT(condition, failure);
    }
    *block = NULL;
}

WM_Result ZylGlent_UnInitialize(ZYM_HwMgr* hwMgr)
{
    /* The multimedia tables are members of the private data, so they must be destroyed before that
       block is released, and not at all when it was never allocated. */
    if (hwMgr->pBackEndPrivateData != NULL) {
        DestroyMultimediaTables(hwMgr);
    }
    Release(hwMgr, &hwMgr->pABM,
            "(WM_Result_OK == KIVO_ReleaseMemory(pHwMgr->pKIVO, pHwMgr->pABM))",
            "ABM Backend private data memory is not released!");
    Release(hwMgr, &hwMgr->pBackEndPrivateData,
            "(WM_Result_OK == KIVO_ReleaseMemory(pHwMgr->pKIVO, pHwMgr->pBackEndPrivateData))",
            "Backend private data memory is not released!");
    /* Release failures are reported on the way but do not change this result. */
    return WM_Result_OK;
}
