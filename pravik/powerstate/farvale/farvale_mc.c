#include "pravik/powerstate/farvale/farvale_mc.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

_Static_assert(sizeof(ZylFarvaleSmcMCRegisterTable) == ZylFarvale_SmcMCRegisterTableSize,
               "the SMC MC register table is 2692 bytes");

enum {
    kSoftMCRegisterTable = 0x64,
    kDriverSetsOffset = offsetof(ZylFarvaleSmcMCRegisterTable, sets[ZylFarvale_SmcMCDriverSets])
};

/* Registers and their shadows, in the order the shadows are loaded. */
static const WM_MCShadow kShadows[] = {
    {0xA9B, 0xA28}, {0xA9C, 0xA29}, {0xA9D, 0xA2A}, {0xA9E, 0xA2B}, {0xAA1, 0xA83},
    {0xAA2, 0xAAB}, {0xAD2, 0xAD1}, {0xA9F, 0xA2F}, {0xAA0, 0xA30}, {0xAC7, 0xA2D},
    {0xAC8, 0xA2E}, {0xAD3, 0xA2C}, {0xAD8, 0xAD7},
};

uint16_t ZylFarvale_GetShadowMCRegister(uint16_t reg)
{
    return WM_MCShadowOf(kShadows, (uint32_t)WM_COUNT(kShadows), reg);
}

void ZylFarvale_CopyRegistersToShadows(ZYM_HwMgr* hwMgr)
{
    WM_MCCopyToShadows(hwMgr, kShadows, (uint32_t)WM_COUNT(kShadows));
}

static const WM_MCRegisterTableShape kShape = {
    SMC_FARVALE_MC_REGISTER_ARRAY_SIZE,
    ZylFarvale_MaxACTimingEntries,
    "(pTable->last <= SMC_FARVALE_MC_REGISTER_ARRAY_SIZE)",
    "(pTable->num_entries <= MAX_AC_TIMING_ENTRIES)",
    "(j < SMC_FARVALE_MC_REGISTER_ARRAY_SIZE)",
    ZylFarvale_GetShadowMCRegister};

static WM_MCRegisterTableView ViewOf(ZylFarvaleMCRegisterTable* table)
{
    const WM_MCRegisterTableView view = {
        &table->last,     &table->entryCount,        &table->validFlags,
        table->entries,   sizeof table->entries[0],  offsetof(ZylFarvaleMCRegisterEntry, values),
        table->addresses, sizeof table->addresses[0]};
    return view;
}

/* 0xA81 splits into 0xA83 (its high half) and 0xAAB (its low half), 0xA82 gives 0xAD1 its
 * low half; each keeps the high half of the register's current value. */
static WM_Result AddDerivedRegisters(const WM_VantaCtrl_MCRegisterTable* vbios,
                                     const ZylFarvaleMCCurrentValues* current, uint32_t gddr5,
                                     const WM_MCRegisterTableView* view)
{
    const WM_MCDerivedRule rules[] = {
        {0xA81, {0xAA1, 0xA83, WM_MCDerived_HighHalfInto}, current->a83, 0},
        {0xA81, {0xAA2, 0xAAB, WM_MCDerived_LowHalfIntoWithBit8}, current->aab, 0},
        {0xA82, {0xAD2, 0xAD1, WM_MCDerived_LowHalfInto}, current->ad1, 0},
    };
    return WM_MCRegisterTable_AppendDerivedRules(vbios, &kShape, rules, WM_COUNT(rules), gddr5,
                                                 view);
}

WM_Result ZylFarvale_BuildMCRegTable(const WM_VantaCtrl_MCRegisterTable* vbios,
                                     const ZylFarvaleMCCurrentValues* current, uint32_t gddr5,
                                     ZylFarvaleMCRegisterTable* table)
{
    const WM_MCRegisterTableView view = ViewOf(table);
    WM_Result result = WM_MCRegisterTable_Copy(vbios, &kShape, &view);
    if (result == WM_Result_OK) {
        result = AddDerivedRegisters(vbios, current, gddr5, &view);
    }
    if (result == WM_Result_OK) {
        table->validFlags =
            (uint16_t)WM_MCRegisterTable_DifferingRegisters(&view, ZylFarvale_MCValidFlagBits);
    }
    return result;
}

void ZylFarvale_ConvertMCRegisters(const ZylFarvaleMCRegisterEntry* set, uint32_t last,
                                   uint32_t validFlags, uint32_t* out)
{
    uint32_t used = 0;
    uint32_t i;
    for (i = 0; i < last && i < ZylFarvale_MCValidFlagBits; ++i) {
        if ((validFlags & (1u << i)) != 0) {
            out[used++] = ZYM_ByteSwap32(set->values[i]);
        }
    }
}

void ZylFarvale_ConvertMCRegistersForLevel(const ZylFarvaleMCRegisterTable* table,
                                           uint32_t memoryClock, uint32_t* out)
{
    uint32_t i;
    if (table->entryCount == 0) {
        return;
    }
    for (i = 0; i + 1 < table->entryCount && table->entries[i].mclkMax < memoryClock; ++i) {
    }
    ZylFarvale_ConvertMCRegisters(&table->entries[i], table->last, table->validFlags, out);
}

/* One set per level of the driver state from the first driver set. */
static void ConvertDriverLevels(const ZylFarvaleMCRegisterTable* table,
                                const ZylFarvalePowerState* driver,
                                ZylFarvaleSmcMCRegisterTable* image)
{
    const uint32_t room = ZylFarvale_SmcMCValueSets - ZylFarvale_SmcMCDriverSets;
    uint32_t i;
    for (i = 0; i < driver->performanceLevelCount && i < room; ++i) {
        ZylFarvale_ConvertMCRegistersForLevel(table, driver->performanceLevels[i].memoryClock,
                                              image->sets[ZylFarvale_SmcMCDriverSets + i].value);
    }
}

void ZylFarvale_BuildSmcMCRegTable(const ZylFarvaleMCRegisterTable* table,
                                   uint32_t initialMemoryClock, const ZylFarvalePowerState* driver,
                                   ZylFarvaleSmcMCRegisterTable* image)
{
    uint32_t i;
    for (i = 0; i < table->last && i < ZylFarvale_MCValidFlagBits; ++i) {
        if ((table->validFlags & (1u << i)) != 0) {
            image->addresses[image->last].smc = ZYM_ByteSwap16(table->addresses[i].smc);
            image->addresses[image->last].live = ZYM_ByteSwap16(table->addresses[i].live);
            ++image->last;
        }
    }
    ZylFarvale_ConvertMCRegistersForLevel(table, initialMemoryClock, image->sets[0].value);
    if (table->entryCount != 0) {
        ZylFarvale_ConvertMCRegisters(&table->entries[0], table->last, table->validFlags,
                                      image->sets[1].value);
    }
    ConvertDriverLevels(table, driver, image);
}

/* Tasks. */

static WM_Result BuildFromVBIOS(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_MCRegisterTable* vbios)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const ZylFarvaleMCCurrentValues current = {ZYM_ReadRegister(hwMgr, 0xA83),
                                               ZYM_ReadRegister(hwMgr, 0xAAB),
                                               ZYM_ReadRegister(hwMgr, 0xAD1)};
    return ZylFarvale_BuildMCRegTable(vbios, &current, data->jostra.gddr5, &data->mcRegisterTable);
}

/* A table that cannot be had is left empty, so that no part of it reaches the SMC. */
ZYLJOSTRA_TASK(TF_ZylFarvale_InitializeMCRegTable)
{
    ZylFarvaleMCRegisterTable* table = &ZylFarvale_PrivateDataOf(hwMgr)->mcRegisterTable;
    WM_Result result;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    result =
        WM_MCRegisterTable_ReadAndBuild(hwMgr, ZylFarvale_CopyRegistersToShadows, BuildFromVBIOS);
    if (result != WM_Result_OK) {
        KIVO_ZeroMemory(hwMgr->pKIVO, table, (uint32_t)sizeof *table);
    }
    return result;
}

static WM_Result CopyToSmc(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t size)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    return jostra_CopyBytesToSmc(hwMgr, (uint16_t)(data->jostra.mcRegisterTableStart + offset),
                                 (const uint8_t*)&data->smcMCRegisterTable + offset, size,
                                 data->jostra.smcRamLimit);
}

ZYLJOSTRA_TASK(TF_ZylFarvale_PopulateMCRegTable)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const ZylFarvalePowerState* state;
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    if (input == NULL) {
        return WM_Result_BadInput;
    }
    if (data->mcRegisterTable.entryCount == 0) {
        return WM_Result_OK;
    }
    state = ZylFarvale_ConstStateOf((const ZYM_PowerState*)input);
    ZylFarvale_WriteSoftRegister(hwMgr, kSoftMCRegisterTable, 1);
    KIVO_ZeroMemory(hwMgr->pKIVO, &data->smcMCRegisterTable,
                    (uint32_t)sizeof data->smcMCRegisterTable);
    ZylFarvale_BuildSmcMCRegTable(&data->mcRegisterTable, state->performanceLevels[0].memoryClock,
                                  state, &data->smcMCRegisterTable);
    return CopyToSmc(hwMgr, 0, (uint32_t)sizeof data->smcMCRegisterTable);
}

ZYLJOSTRA_TASK(TF_ZylFarvale_UploadMCRegTable)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    const ZylFarvalePowerState* state;
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    if (data->mcRegisterTable.entryCount == 0) {
        return WM_Result_OK;
    }
    state = ZylFarvale_ConstStateOf(pair->newState);
    ConvertDriverLevels(&data->mcRegisterTable, state, &data->smcMCRegisterTable);
    return CopyToSmc(hwMgr, kDriverSetsOffset,
                     state->performanceLevelCount * (uint32_t)sizeof(ZylFarvaleSmcMCRegisterSet));
}
