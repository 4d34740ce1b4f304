/*
 * Turns the memory-controller register table of the video BIOS into a back end's own table and
 * prepares that table for the SMC. WM_MCRegisterTable_ReadAndBuild fetches the source into a
 * temporary buffer and hands it to a build callback. ZYM_BuildMcRegisterTable fills a table in a
 * fixed order: copy, append derived registers, mark changing registers; each step relies on the
 * counts left by the one before. ZYM_ListMcAddresses and ZYM_ConvertMcRegisters later walk the
 * marked registers by the same rule, which keeps addresses and values in matching order.
 */
#include "pravik/powerstate/common/wmmcregtable.h"

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"

static const char kModule[] = "wmmcregtable";

static const char kInvalidTable[] = "Invalid VramInfo table.";

enum { kMemoryModuleRegister = 0x5CD };

/* Works in bytes because the record size differs between back ends; the stride and offset must
   keep uint32_t alignment. For ZYM_McRegisterTable the stride is 4 + 16 * 4 = 68 and the offset 4,
   so the values of set 2 start at byte 140. */
static uint32_t* ValuesOf(const WM_MCRegisterTableView* table, uint32_t set)
{
    return (uint32_t*)(void*)((char*)table->sets + set * table->setStride + table->valuesOffset);
}

/* The highest clock is taken from the very start of a record, so a back end's record must keep
   that field first. */
static uint32_t* HighestClockOf(const WM_MCRegisterTableView* table, uint32_t set)
{
    return (uint32_t*)(void*)((char*)table->sets + set * table->setStride);
}

static uint16_t* AddressOf(const WM_MCRegisterTableView* table, uint32_t slot)
{
    return (uint16_t*)(void*)((char*)table->addresses + slot * table->addressStride);
}

static void SetAddress(const WM_MCRegisterTableView* table, uint32_t slot, uint16_t shadow,
                       uint16_t reg)
{
    uint16_t* pair = AddressOf(table, slot);
    pair[0] = shadow;
    pair[1] = reg;
}

/* The first match wins if a register is listed twice. Returning the register itself lets the
   caller store a complete pair for a register without a shadow. */
uint16_t WM_MCShadowOf(const WM_MCShadow* shadows, uint32_t count, uint16_t reg)
{
    uint32_t i;
    for (i = 0; i < count; ++i) {
        if (shadows[i].reg == reg) {
            return shadows[i].shadow;
        }
    }
    return reg;
}

void WM_MCCopyToShadows(ZYM_HwMgr* hwMgr, const WM_MCShadow* shadows, uint32_t count)
{
    uint32_t i;
    for (i = 0; i < count; ++i) {
        ZYM_WriteRegister(hwMgr, shadows[i].shadow, ZYM_ReadRegister(hwMgr, shadows[i].reg));
    }
}

/* The two unused parameters keep the signature of WM_MCDerivedValue, through which the rules call
   it. A source of 0x12345678 gives 0x1234. */
uint32_t WM_MCDerived_HighHalf(uint32_t current, uint32_t vbiosValue, uint32_t gddr5)
{
    (void)current;
    (void)gddr5;
    return vbiosValue >> 16;
}

uint32_t WM_MCDerived_HighHalfInto(uint32_t current, uint32_t vbiosValue, uint32_t gddr5)
{
    (void)gddr5;
    /* The shift binds tighter than the OR: current 0xAAAABBBB with source 0x12345678 gives
       0xAAAA1234. */
    return (current & 0xFFFF0000u) | vbiosValue >> 16;
}

uint32_t WM_MCDerived_LowHalfInto(uint32_t current, uint32_t vbiosValue, uint32_t gddr5)
{
    (void)gddr5;
    return (current & 0xFFFF0000u) | (vbiosValue & 0xFFFFu);
}

uint32_t WM_MCDerived_LowHalfIntoWithBit8(uint32_t current, uint32_t vbiosValue, uint32_t gddr5)
{
    /* Bit 8 is only ever added: a source low half of 0x0033 gives 0x0133 without GDDR5 and 0x0033
       with it, while a bit 8 already in the source survives either way. */
    return WM_MCDerived_LowHalfInto(current, vbiosValue, gddr5) | (gddr5 ? 0u : 1u << 8);
}

WM_Result WM_MCRegisterTable_Copy(const WM_VantaCtrl_MCRegisterTable* vbios,
                                  const WM_MCRegisterTableShape* shape,
                                  const WM_MCRegisterTableView* table)
{
    uint32_t set;
    uint32_t i;
    /* Both limits are checked before the first write, so a refused source leaves the back end's
       table as it was. A count equal to its limit still fits. */
    if (vbios->last > shape->registers) {
        WM_AssertionFailed(shape->registerLimit, kInvalidTable, kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    if (vbios->num_entries > shape->sets) {
        WM_AssertionFailed(shape->setLimit, kInvalidTable, kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    for (i = 0; i < vbios->last; ++i) {
        const uint16_t reg = vbios->mc_reg_address[i].s1;
        SetAddress(table, i, shape->shadowOf(reg), reg);
    }
    for (set = 0; set < vbios->num_entries; ++set) {
        uint32_t* values = ValuesOf(table, set);
        *HighestClockOf(table, set) = vbios->entries[set].mclk_max;
        for (i = 0; i < vbios->last; ++i) {
            values[i] = vbios->entries[set].data[i];
        }
    }
    *table->registerCount = vbios->last;
    *table->setCount = vbios->num_entries;
    return WM_Result_OK;
}

WM_Result WM_MCRegisterTable_AppendDerived(const WM_VantaCtrl_MCRegisterTable* vbios,
                                           uint32_t source, const WM_MCRegisterTableShape* shape,
                                           const WM_MCDerivedRegister* derived, uint32_t current,
                                           uint32_t gddr5, const WM_MCRegisterTableView* table)
{
    /* The register count doubles as the index of the next free slot and grows only after the slot
       is filled. WM_MCRegisterTable_Copy must have run first, since it sets both counts used here
       and bounds the sets by those of the source. */
    const uint32_t j = *table->registerCount;
    uint32_t set;
    if (j >= shape->registers) {
        WM_AssertionFailed(shape->slotLimit, kInvalidTable, kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    SetAddress(table, j, derived->shadow, derived->reg);
    for (set = 0; set < *table->setCount; ++set) {
        ValuesOf(table, set)[j] = derived->value(current, vbios->entries[set].data[source], gddr5);
    }
    *table->registerCount = (uint8_t)(j + 1);
    return WM_Result_OK;
}

WM_Result WM_MCRegisterTable_AppendDerivedRules(const WM_VantaCtrl_MCRegisterTable* vbios,
                                                const WM_MCRegisterTableShape* shape,
                                                const WM_MCDerivedRule* rules, uint32_t ruleCount,
                                                uint32_t gddr5, const WM_MCRegisterTableView* table)
{
    WM_Result result = WM_Result_OK;
    uint32_t i;
    uint32_t r;
    /* The bound is the source's count, not the growing one of the table, so an appended register
       never triggers a rule itself. With the rules of ZYM_BuildMcRegisterTable, a listed 0xA81
       adds two registers on a GDDR5 board and three on others. After a failure the registers
       appended so far stay in the table. */
    for (i = 0; i < vbios->last && result == WM_Result_OK; ++i) {
        for (r = 0; r < ruleCount && result == WM_Result_OK; ++r) {
            const WM_MCDerivedRule* rule = &rules[r];
            if (rule->source == vbios->mc_reg_address[i].s1 && !(rule->withoutGddr5Only && gddr5)) {
                result = WM_MCRegisterTable_AppendDerived(vbios, i, shape, &rule->derived,
                                                          rule->current, gddr5, table);
            }
        }
    }
    return result;
}

uint32_t WM_MCRegisterTable_DifferingRegisters(const WM_MCRegisterTableView* table,
                                               uint32_t flagBits)
{
    /* The shift below needs flagBits to be at most 32. */
    const uint32_t registers = *table->registerCount < flagBits ? *table->registerCount : flagBits;
    uint32_t flags = 0;
    uint32_t set;
    uint32_t i;
    /* Starts at the second set because each is compared with its predecessor; a table of one set
       or none yields 0, and then no register is marked. Values 5, 5, 7 of register 1 over three
       sets differ at the last step and set bit 1. */
    for (set = 1; set < *table->setCount; ++set) {
        const uint32_t* values = ValuesOf(table, set);
        const uint32_t* previous = ValuesOf(table, set - 1);
        for (i = 0; i < registers; ++i) {
            if (values[i] != previous[i]) {
                flags |= 1u << i;
            }
        }
    }
    return flags;
}

WM_Result WM_MCRegisterTable_ReadAndBuild(ZYM_HwMgr* hwMgr, void (*copyToShadows)(ZYM_HwMgr*),
                                          WM_MCRegisterTableBuild build)
{
    const uint8_t module = (uint8_t)(ZYM_ReadRegister(hwMgr, kMemoryModuleRegister) >> 16);
    WM_VantaCtrl_MCRegisterTable* vbios = (WM_VantaCtrl_MCRegisterTable*)KIVO_AllocateMemory(
        hwMgr->pKIVO, (uint32_t)sizeof(WM_VantaCtrl_MCRegisterTable), 1);
    WM_Result result;
    /* Leaves before any shadow is written when there is no buffer. */
    if (vbios == NULL) {
        return WM_Result_OutOfMemory;
    }
    copyToShadows(hwMgr);
    /* Clears the buffer so that whatever the read does not fill is zero when the build looks at
       it. */
    KIVO_ZeroMemory(hwMgr->pKIVO, vbios, (uint32_t)sizeof *vbios);
    result = WM_VantaCtrl_InitializeMCRegTable(hwMgr, module, vbios);
    if (result == WM_Result_OK) {
        result = build(hwMgr, vbios);
    }
    /* Released whether or not the build succeeded, so a build callback must copy what it needs and
       keep no pointer into the buffer. */
    KIVO_ReleaseMemory(hwMgr->pKIVO, vbios);
    return result;
}

enum { kSequencerHandshake = 0xA3A };

/* Bit 31 is waited for only once bit 30 has come up; a failed first wait is returned at once. */
WM_Result ZYM_WaitMcSequencerDone(ZYM_HwMgr* hwMgr)
{
    const WM_Result result = ZYM_WaitOnRegister(hwMgr, kSequencerHandshake, 1u << 30, 1u << 30);
    return result != WM_Result_OK
               ? result
               : ZYM_WaitOnRegister(hwMgr, kSequencerHandshake, 1u << 31, 1u << 31);
}

/* The view holds pointers into the table and owns nothing: writes through it change the table, and
   it must not outlive it. */
static WM_MCRegisterTableView ViewOf(ZYM_McRegisterTable* table)
{
    const WM_MCRegisterTableView view = {&table->last,
                                         &table->num_entries,
                                         &table->validFlag,
                                         table->mc_reg_table_entry,
                                         sizeof table->mc_reg_table_entry[0],
                                         offsetof(ZYM_McRegisterEntry, mc_data),
                                         table->mc_reg_address,
                                         sizeof table->mc_reg_address[0]};
    return view;
}

WM_Result ZYM_BuildMcRegisterTable(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_MCRegisterTable* vbios,
                                   const WM_MCRegisterTableShape* shape, uint32_t gddr5,
                                   ZYM_McRegisterTable* table)
{
    /* Each row is a source register, then shadow, register and value function, then the current
       value and the flag for boards without GDDR5. The current values are read from the hardware
       while this array is set up, so those reads happen even if the copy then fails. The row for
       0xA34 passes 0 because WM_MCDerived_HighHalf ignores the current value. */
    const WM_MCDerivedRule rules[] = {
        {0xA81, {0xAA1, 0xA83, WM_MCDerived_HighHalfInto}, ZYM_ReadRegister(hwMgr, 0xA83), 0},
        {0xA81,
         {0xAA2, 0xAAB, WM_MCDerived_LowHalfIntoWithBit8},
         ZYM_ReadRegister(hwMgr, 0xAAB),
         0},
        {0xA81, {0xA34, 0xA34, WM_MCDerived_HighHalf}, 0, 1},
        {0xA82, {0xAD2, 0xAD1, WM_MCDerived_LowHalfInto}, ZYM_ReadRegister(hwMgr, 0xAD1), 0},
    };
    const WM_MCRegisterTableView view = ViewOf(table);
    WM_Result result = WM_MCRegisterTable_Copy(vbios, shape, &view);
    if (result == WM_Result_OK) {
        result = WM_MCRegisterTable_AppendDerivedRules(
            vbios, shape, rules, sizeof rules / sizeof rules[0], gddr5, &view);
    }
    /* Must follow the appends so that derived registers are compared too. One bit for each of the
       16 slots fits the 16-bit field. */
    if (result == WM_Result_OK) {
        table->validFlag = (uint16_t)WM_MCRegisterTable_DifferingRegisters(&view, ZYM_McRegisters);
    }
    return result;
}

void ZYM_ConvertMcRegisters(const ZYM_McRegisterTable* table, uint32_t memoryClock,
                            ZYM_SmcMcRegisterSet* out)
{
    const ZYM_McRegisterEntry* entry;
    uint32_t used = 0;
    uint32_t k = 0;
    uint32_t j;
    /* Entries need ascending clocks. With highest clocks 40000, 80000 and 120000, a request for
       80000 stops at entry 1 and 80001 at entry 2; anything above 120000 stays on entry 2, because
       the first test keeps k on the last entry. */
    while (k + 1 < table->num_entries && table->mc_reg_table_entry[k].mclk_max < memoryClock) {
        ++k;
    }
    entry = &table->mc_reg_table_entry[k];
    /* Marked values are packed without gaps: a validFlag of 0x5 puts registers 0 and 2 into
       value[0] and value[1]. The rest of out is left unwritten. */
    for (j = 0; j < table->last && j < ZYM_McRegisters; ++j) {
        if ((table->validFlag & (1u << j)) != 0) {
            out->value[used++] = ZYM_ByteSwap32(entry->mc_data[j]);
        }
    }
}

/* Appends at *count without resetting it, so the caller sets the start. The room is tested before
   each write, which means addresses must hold 16 pairs; on failure the pairs already written and
   their count remain. */
WM_Result ZYM_ListMcAddresses(const ZYM_McRegisterTable* table, const char* condition,
                              uint8_t* count, ZYM_SmcMcAddress* addresses)
{
    uint32_t j;
    for (j = 0; j < table->last && j < ZYM_McRegisters; ++j) {
        if ((table->validFlag & (1u << j)) != 0) {
            if (*count >= ZYM_McRegisters) {
                WM_AssertionFailed(condition,
                                   "Index of mc_reg_table->address[] array out of boundary",
                                   kModule, __LINE__, __func__);
                return WM_Result_Failed;
            }
            addresses[*count].s0 = ZYM_ByteSwap16(table->mc_reg_address[j].s0);
            addresses[*count].s1 = ZYM_ByteSwap16(table->mc_reg_address[j].s1);
            ++*count;
        }
    }
    return WM_Result_OK;
}
