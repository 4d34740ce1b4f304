#include "pravik/powerstate/hirvale_mc.h"

#include <stddef.h>

#include "pravik/powerstate/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale_smc.h"
#include "pravik/powerstate/hirvale_smctable.h"
#include "pravik/powerstate/host.h"
#include "pravik/powerstate/jostra_hwmgr.h"
#include "pravik/powerstate/jostra_smc.h"
#include "pravik/powerstate/wattmode.h"
#include "pravik/powerstate/wmregaccess.h"
#include "pravik/powerstate/wmvantactrl.h"

static const char kModule[] = "hirvale_hwmgr";

#define REPORT(condition, message) \
    WM_AssertionFailed(condition, message, kModule, __LINE__, __func__)

enum {
    kDramTimingF0 = 0x9DD,
    kDramTiming2F0 = 0x9DE,
    kDramTimingF1 = 0x9FC,
    kDramTiming2F1 = 0x9FF,
    kBurstTime = 0xA02,
    kArbControl = 0x96F,
    kArbSelect = 0x9FA,
    kArbGraphicsStride = 72
};

#define kArbSetInUse 0x80000424u

/* Arbiter records. */

WM_Result ZylHirvale_PopulateMemoryTimingParameters(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                                    uint32_t memoryClock, uint8_t* record)
{
    const WM_Result result = WM_VantaCtrl_SetDRAMTiming(hwMgr, engineClock, memoryClock);
    if (result != WM_Result_OK) {
        REPORT("(WM_Result_OK == result)", "Error calling VBIOS to set DRAM_TIMING.");
        return result;
    }
    ZylHirvale_Put32(record, 0, ZYM_ReadRegister(hwMgr, kDramTimingF0));
    ZylHirvale_Put32(record, 4, ZYM_ReadRegister(hwMgr, kDramTiming2F0));
    record[8] = (uint8_t)(ZYM_ReadRegister(hwMgr, kBurstTime) & 0x1Fu);
    return WM_Result_OK;
}

WM_Result ZylHirvale_ProgramMemoryTimingParameters(ZYM_HwMgr* hwMgr)
{
    const ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    const ZylHirvaleSingleDpmTable* sclk = &data->dpm.dpmTable.SclkTable;
    const ZylHirvaleSingleDpmTable* mclk = &data->dpm.dpmTable.MclkTable;
    uint8_t table[ZylHirvale_ArbTableSize];
    uint32_t i;
    uint32_t j;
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
    uint32_t burstShift;
} ArbSet;

static const ArbSet* ArbSetOf(uint32_t set)
{
    static const ArbSet kF0 = {kDramTimingF0, kDramTiming2F0, 0};
    static const ArbSet kF1 = {kDramTimingF1, kDramTiming2F1, 5};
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
    burst = (ZYM_ReadRegister(hwMgr, kBurstTime) >> source->burstShift) & 0x1Fu;
    ZYM_WriteRegister(hwMgr, target->timing, ZYM_ReadRegister(hwMgr, source->timing));
    ZYM_WriteRegister(hwMgr, target->timing2, ZYM_ReadRegister(hwMgr, source->timing2));
    ZYM_WriteRegister(hwMgr, kBurstTime,
                      (ZYM_ReadRegister(hwMgr, kBurstTime) & ~(0x1Fu << target->burstShift)) |
                          burst << target->burstShift);
    ZYM_WriteRegister(hwMgr, kArbControl, ZYM_ReadRegister(hwMgr, kArbControl) | 0xFu);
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
    const uint32_t inUse = (ZylSmc_ReadControlWord(hwMgr, kArbSetInUse) >> 8) & 0xFFu;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (inUse == HirvaleArbSet_F0) {
        return WM_Result_OK;
    }
    return ZylHirvale_TransferArbSet(hwMgr, inUse, HirvaleArbSet_F0);
}
