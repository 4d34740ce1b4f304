/*
 * Prepares memory controller data for each pair of clock levels and hands it to the SMC: arbiter
 * timings, and register values with their low-power shadows. It also loads the sequencer microcode
 * and moves the arbiter between its two register sets. The register table is built from the video
 * BIOS first, then converted into an image and uploaded whole; later updates replace just the
 * per-level blocks. Both update tasks do nothing unless needUpdateDpmTables is set, and they leave
 * that flag as it is.
 */
#include "pravik/powerstate/hirvale/hirvale_mc.h"

#include <stddef.h>
#include <string.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmmcregtable.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/hirvale/hirvale_smctable.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

static const char kModule[] = "hirvale_hwmgr";

enum {
    kDramTimingF0 = 0x9DD,
    kDramTiming2F0 = 0x9DE,
    kDramTimingF1 = 0x9FC,
    kDramTiming2F1 = 0x9FF,
    kBurstTime = 0xA02,
    kArbControl = 0x96F,
    kArbSelect = 0x9FA,
    /* Bytes per engine level: 6 memory levels of 12 bytes. Eight such rows make up the 576-byte
       table. */
    kArbGraphicsStride = 72,
    kSequencerControl = 0xA32,
    kSequencerRunning = 1u << 0
};

#define kArbSetInUse 0x80000424u

/* Arbiter records. */

WM_Result ZylHirvale_PopulateMemoryTimingParameters(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                                    uint32_t memoryClock, uint8_t* record)
{
    const WM_Result result = WM_VantaCtrl_SetDRAMTiming(hwMgr, engineClock, memoryClock);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Error calling VBIOS to set DRAM_TIMING.");
        return result;
    }
    ZylHirvale_Put32(record, 0, ZYM_ReadRegister(hwMgr, kDramTimingF0));
    ZylHirvale_Put32(record, 4, ZYM_ReadRegister(hwMgr, kDramTiming2F0));
    record[8] = (uint8_t)(ZYM_ReadRegister(hwMgr, kBurstTime) & 0x1Fu);
    return WM_Result_OK;
}

/* The record for engine level i and memory level j sits at 72 * i + 12 * j: levels 2 and 3 give
   180, and the last pair, 7 and 5, starts at 564 and ends exactly at 576. */
WM_Result ZylHirvale_ProgramMemoryTimingParameters(ZYM_HwMgr* hwMgr)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    const ZylHirvaleSingleDpmTable* sclk = &data->dpm.dpmTable.SclkTable;
    const ZylHirvaleSingleDpmTable* mclk = &data->dpm.dpmTable.MclkTable;
    uint8_t table[ZylHirvale_ArbTableSize];
    uint32_t i;
    uint32_t j;
    /* The upload covers the full table, so pairs without a level and the unused record bytes must
       be zero rather than stack contents. */
    KIVO_ZeroMemory(hwMgr->pKIVO, table, sizeof(table));
    for (i = 0; i < sclk->count && i < ZylHirvale_MaxDpmLevels; ++i) {
        for (j = 0; j < mclk->count && j < ZylHirvale_MaxMemoryLevels; ++j) {
            const WM_Result result = ZylHirvale_PopulateMemoryTimingParameters(
                hwMgr, sclk->dpmLevels[i].value, mclk->dpmLevels[j].value,
                table + kArbGraphicsStride * i + ZylHirvale_ArbRecordSize * j);
            if (result != WM_Result_OK) {
                return result;
            }
        }
    }
    return Hirvale_CopyBytesToSmc(hwMgr, data->arbTableStart, table, sizeof(table), data->sramEnd);
}

ZYLJOSTRA_TASK(TF_ZylHirvale_UpdateArbTable)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZylHirvale_PrivateDataOf(hwMgr)->needUpdateDpmTables) {
        return WM_Result_OK;
    }
    return ZylHirvale_ProgramMemoryTimingParameters(hwMgr);
}

/* Arbiter sets. */

typedef struct ArbSet {
    uint32_t timing;
    uint32_t timing2;
    /* Both sets share one burst register with five bits each: F0 uses bits 0 to 4, F1 bits 5 to 9. */
    uint32_t burstShift;
} ArbSet;

static const ArbSet* ArbSetOf(uint32_t set)
{
    static const ArbSet kF0 = {kDramTimingF0, kDramTiming2F0, 0};
    static const ArbSet kF1 = {kDramTimingF1, kDramTiming2F1, 5};
    /* Null for another id, which the transfer turns into a failure before it writes a register. */
    return set == HirvaleArbSet_F0 ? &kF0 : set == HirvaleArbSet_F1 ? &kF1 : NULL;
}

WM_Result ZylHirvale_TransferArbSet(ZYM_HwMgr* hwMgr, uint32_t from, uint32_t to)
{
    const ArbSet* source = ArbSetOf(from);
    const ArbSet* target = ArbSetOf(to);
    uint32_t burst;
    if (source == NULL || target == NULL) {
        return WM_Result_Failed;
    }
    /* Going from F0 to F1 with a burst register of 0x0C, burst is 12, moves to 0x180, and the
       register becomes 0x18C with the F0 field intact. */
    burst = (ZYM_ReadRegister(hwMgr, kBurstTime) >> source->burstShift) & 0x1Fu;
    ZYM_WriteRegister(hwMgr, target->timing, ZYM_ReadRegister(hwMgr, source->timing));
    ZYM_WriteRegister(hwMgr, target->timing2, ZYM_ReadRegister(hwMgr, source->timing2));
    ZYM_WriteRegister(hwMgr, kBurstTime,
                      (ZYM_ReadRegister(hwMgr, kBurstTime) & ~(0x1Fu << target->burstShift)) |
                          burst << target->burstShift);
    ZYM_WriteRegister(hwMgr, kArbControl, ZYM_ReadRegister(hwMgr, kArbControl) | 0xFu);
    /* Comes last, so the arbiter is pointed at the target set after its timings are in place. Only
       the low byte changes. */
    ZYM_WriteRegister(hwMgr, kArbSelect, (ZYM_ReadRegister(hwMgr, kArbSelect) & ~0xFFu) | to);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylHirvale_InitializeArbSets)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylHirvale_TransferArbSet(hwMgr, HirvaleArbSet_F0, HirvaleArbSet_F1);
}

ZYLJOSTRA_TASK(TF_ZylHirvale_ResetToDefaultArbSet)
{
    /* Bits 8 to 15 of the SMC's control word name the set in use: 0x0B00 means F1. An id that is
       neither set makes the transfer fail. */
    const uint32_t inUse = (ZYM_SmcReadControlWord(hwMgr, kArbSetInUse) >> 8) & 0xFFu;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (inUse == HirvaleArbSet_F0) {
        return WM_Result_OK;
    }
    return ZylHirvale_TransferArbSet(hwMgr, inUse, HirvaleArbSet_F0);
}

/* MC sequencer microcode. */

ZYLJOSTRA_TASK(TF_ZylHirvale_UploadMCFirmware)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    const ZYM_MCLoad load = {data->mcFlags, data->maxTableMemoryClock, ZYM_WaitMcSequencerDone};
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The upper bound is exclusive: a revision equal to ZylHirvale_RevisionEnd is rejected. */
    if (hwMgr->hwRevision < ZylHirvale_FirstRevision ||
        hwMgr->hwRevision >= ZylHirvale_RevisionEnd) {
        WM_REPORT("FALSE", "Invalid ASIC family!");
        return WM_Result_Failed;
    }
    /* A sequencer that is already running keeps its microcode, and the task counts as done. */
    if ((ZYM_ReadRegister(hwMgr, kSequencerControl) & kSequencerRunning) != 0) {
        return WM_Result_OK;
    }
    /* A sequencer that never reports done leaves the MC sets to the SMC; the list goes on. */
    (void)ZYM_LoadMCFirmware(hwMgr, ZylHirvale_GetMcFirmware(), &load);
    return WM_Result_OK;
}

/* MC register table. */

/* Registers and their low-power shadows, in the order the shadows are loaded. */
static const WM_MCShadow kShadows[] = {
    {0xA9B, 0xA28}, {0xA9C, 0xA29}, {0xD8F, 0xD8E}, {0xD84, 0xD83}, {0xD86, 0xD85},
    {0xD82, 0xD81}, {0xD8D, 0xD8C}, {0xD8B, 0xD8A}, {0xA9D, 0xA2A}, {0xA9E, 0xA2B},
    {0xAA1, 0xA83}, {0xAA2, 0xAAB}, {0xAD2, 0xAD1}, {0xA9F, 0xA2F}, {0xAA0, 0xA30},
    {0xAC7, 0xA2D}, {0xAC8, 0xA2E}, {0xAD3, 0xA2C}, {0xAD8, 0xAD7}, {0xAD6, 0xAD5},
};

/* Scans the same pairs that the shadow copy uses: 0xA9B gives 0xA28, while a register without a
   pair comes back unchanged. */
uint16_t ZylHirvale_GetLowPowerMcRegister(uint16_t reg)
{
    return WM_MCShadowOf(kShadows, (uint32_t)WM_COUNT(kShadows), reg);
}

static void CopyRegistersToShadows(ZYM_HwMgr* hwMgr)
{
    WM_MCCopyToShadows(hwMgr, kShadows, (uint32_t)WM_COUNT(kShadows));
}

WM_Result ZylHirvale_BuildMcRegTable(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_MCRegisterTable* vbios)
{
    /* Limits of 16 registers and 16 entries, with the texts for breaking them and the shadow
       lookup, passed to the shared table builder. */
    static const WM_MCRegisterTableShape kShape = {
        ZylHirvale_McRegisters,
        ZylHirvale_McEntries,
        "(pTable->last <= SMU7_DISCRETE_MC_REGISTER_ARRAY_SIZE)",
        "(pTable->num_entries <= MAX_AC_TIMING_ENTRIES)",
        "(j < SMU7_DISCRETE_MC_REGISTER_ARRAY_SIZE)",
        ZylHirvale_GetLowPowerMcRegister};
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    return ZYM_BuildMcRegisterTable(hwMgr, vbios, &kShape, data->memoryIsGddr5,
                                    &data->mc.mcRegTable);
}

ZYLJOSTRA_TASK(TF_ZylHirvale_InitializeMcRegTable)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_MCRegisterTable_ReadAndBuild(hwMgr, CopyRegistersToShadows,
                                           ZylHirvale_BuildMcRegTable);
}

/* The values of every memory level's entry into its block. */
static uint32_t ConvertMemoryLevels(ZylHirvalePrivateData* data)
{
    /* The cap of six levels matches the image: 68 + 6 * 64 = 452, its full size. A seventh block
       would run past the end. */
    const ZylHirvaleSingleDpmTable* mclk = &data->dpm.dpmTable.MclkTable;
    const uint32_t count =
        mclk->count < ZylHirvale_MaxMemoryLevels ? mclk->count : ZylHirvale_MaxMemoryLevels;
    uint32_t i;
    for (i = 0; i < count; ++i) {
        ZYM_SmcMcRegisterSet set;
        /* Cleared for each level, so slots the conversion does not fill are zero and carry nothing
           over from the previous level. */
        memset(&set, 0, sizeof(set));
        ZYM_ConvertMcRegisters(&data->mc.mcRegTable, mclk->dpmLevels[i].value, &set);
        memcpy(data->mc.smcMcRegisterTable + ZylHirvale_McBlocksOffset + ZylHirvale_McBlockSize * i,
               &set, ZylHirvale_McBlockSize);
    }
    return count;
}

/* The same offset is applied to the SMC address and to the local image, which keeps the two
   layouts aligned for partial uploads. */
static WM_Result UploadMcTable(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t size)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    return Hirvale_CopyBytesToSmc(hwMgr, data->mcRegisterTableStart + offset,
                                  data->mc.smcMcRegisterTable + offset, size, data->sramEnd);
}

/* Builds the complete image: register count in byte 0, address pairs from byte 4, value blocks
   from byte 68. It needs mcRegTable to have been built beforehand. */
ZYLJOSTRA_TASK(TF_ZylHirvale_PopulateMCRegTable)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    uint8_t* image = data->mc.smcMcRegisterTable;
    ZYM_SmcMcAddress addresses[ZylHirvale_McRegisters];
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    memset(image, 0, ZylHirvale_McTableSize);
    if (ZYM_ListMcAddresses(&data->mc.mcRegTable, "i < SMU7_DISCRETE_MC_REGISTER_ARRAY_SIZE",
                            &image[0], addresses) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)",
                  "Failed to initialize MCRegTable for the MC register addresses!");
        return WM_Result_Failed;
    }
    /* Copies as many pairs as the count byte says; the slots after them keep the zeros from the
       clear above. */
    memcpy(image + 4, addresses, sizeof(addresses[0]) * image[0]);
    (void)ConvertMemoryLevels(data);
    return UploadMcTable(hwMgr, 0, ZylHirvale_McTableSize);
}

/* Refreshes the values after the memory levels change. The count and address pairs are neither
   rebuilt nor sent, so the full upload must have happened earlier. */
ZYLJOSTRA_TASK(TF_ZylHirvale_UpdateMcRegTable)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    uint32_t count;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!data->needUpdateDpmTables) {
        return WM_Result_OK;
    }
    memset(data->mc.smcMcRegisterTable + ZylHirvale_McBlocksOffset, 0,
           ZylHirvale_McTableSize - ZylHirvale_McBlocksOffset);
    count = ConvertMemoryLevels(data);
    /* Sends just the blocks in use: three memory levels make 192 bytes starting at byte 68. */
    return UploadMcTable(hwMgr, ZylHirvale_McBlocksOffset, ZylHirvale_McBlockSize * count);
}
