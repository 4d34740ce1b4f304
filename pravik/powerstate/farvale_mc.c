/*
 * Builds the MC register tables, first in the driver's form and then as the byte-swapped image for
 * the SMC. The VBIOS table is copied, registers derived from 0xA81 and 0xA82 are appended, and
 * flags then mark the registers whose values differ between sets. Those flags decide which
 * registers reach the image, in its address list and its value rows alike. Each row is filled from
 * the register set that suits a memory clock.
 */
#include "pravik/powerstate/farvale_mc.h"

#include <stddef.h>

#include "pravik/powerstate/jostra_hwmgr.h"
#include "pravik/powerstate/zym_frontend.h"

/* The image has a fixed layout, so a change to its fields or array sizes that alters the total
   stops the build here. */
_Static_assert(sizeof(ZylFarvaleSmcMCRegisterTable) == 2692,
               "the SMC MC register table is 2692 bytes");

#define COUNT(array) (sizeof(array) / sizeof((array)[0]))

/* Registers and their shadows, in the order the shadows are loaded. */
static const ZylFarvaleMCAddress kShadows[] = {
    {0xA9B, 0xA28}, {0xA9C, 0xA29}, {0xA9D, 0xA2A}, {0xA9E, 0xA2B}, {0xAA1, 0xA83},
    {0xAA2, 0xAAB}, {0xAD2, 0xAD1}, {0xA9F, 0xA2F}, {0xAA0, 0xA30}, {0xAC7, 0xA2D},
    {0xAC8, 0xA2E}, {0xAD3, 0xA2C}, {0xAD8, 0xAD7},
};

/* A linear search of the table above: 0xA9B gives 0xA28. A register without an entry, such as
   0xA81, is returned unchanged. */
uint16_t ZylFarvale_GetShadowMCRegister(uint16_t reg)
{
    size_t i;
    for (i = 0; i < COUNT(kShadows); ++i) {
        if (kShadows[i].s1 == reg) {
            return kShadows[i].s0;
        }
    }
    return reg;
}

/* Gives each shadow the present value of its register, so the shadows start out equal to the live
   settings. */
void ZylFarvale_CopyRegistersToShadows(ZYM_HwMgr* hwMgr)
{
    size_t i;
    for (i = 0; i < COUNT(kShadows); ++i) {
        ZYM_WriteRegister(hwMgr, kShadows[i].s0, ZYM_ReadRegister(hwMgr, kShadows[i].s1));
    }
}

static const WM_MCRegisterTableShape kShape = {
    ZylFarvale_MCRegisters,
    ZylFarvale_MCSets,
    "(pTable->last <= SMC_FARVALE_MC_REGISTER_ARRAY_SIZE)",
    "(pTable->num_entries <= MAX_AC_TIMING_ENTRIES)",
    "(j < SMC_FARVALE_MC_REGISTER_ARRAY_SIZE)",
    ZylFarvale_GetShadowMCRegister};

/* Describes the table by pointers, strides and an offset so that the shared code can walk its
   layout. Nothing is copied: writes through the view land in the table, which must outlive it. */
static WM_MCRegisterTableView ViewOf(ZylFarvaleMCRegisterTable* table)
{
    const WM_MCRegisterTableView view = {&table->last,
                                         &table->entryCount,
                                         &table->validFlags,
                                         table->sets,
                                         sizeof table->sets[0],
                                         offsetof(ZylFarvaleMCValueSet, values),
                                         table->addresses,
                                         sizeof table->addresses[0]};
    return view;
}

/* 0xA81 splits into 0xA83 (its high half) and 0xAAB (its low half), 0xA82 gives 0xAD1 its
 * low half; each keeps the high half of the register's current value. */
static WM_Result AddDerivedRegisters(const WM_VantaCtrl_MCRegisterTable* vbios,
                                     const ZylFarvaleMCCurrentValues* current, uint32_t gddr5,
                                     const WM_MCRegisterTableView* view)
{
    /* These three pairs match rows of kShadows, so a derived register carries the same shadow
       address as the lookup would give. */
    static const WM_MCDerivedRegister kA83 = {0xAA1, 0xA83, WM_MCDerived_HighHalfInto};
    static const WM_MCDerivedRegister kAAB = {0xAA2, 0xAAB, WM_MCDerived_LowHalfIntoWithBit8};
    static const WM_MCDerivedRegister kAD1 = {0xAD2, 0xAD1, WM_MCDerived_LowHalfInto};
    WM_Result result = WM_Result_OK;
    uint32_t i;
    /* Runs over the VBIOS table and not the one being extended, so appended registers are not
       visited. The first failure ends the loop. */
    for (i = 0; i < vbios->last && result == WM_Result_OK; ++i) {
        const uint16_t reg = vbios->mc_reg_address[i].s1;
        if (reg == 0xA81) {
            result = WM_MCRegisterTable_AppendDerived(vbios, i, &kShape, &kA83, current->a83,
                                                      gddr5, view);
            /* The second half of 0xA81 is appended only if the first one succeeded, so an earlier
               error is not overwritten. */
            if (result == WM_Result_OK) {
                result = WM_MCRegisterTable_AppendDerived(vbios, i, &kShape, &kAAB, current->aab,
                                                          gddr5, view);
            }
        } else if (reg == 0xA82) {
            result = WM_MCRegisterTable_AppendDerived(vbios, i, &kShape, &kAD1, current->ad1,
                                                      gddr5, view);
        }
    }
    return result;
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
    /* The flags come last because the comparison must also cover the derived registers. On a
       failure they are not computed. */
    if (result == WM_Result_OK) {
        table->validFlags =
            (uint16_t)WM_MCRegisterTable_DifferingRegisters(&view, ZylFarvale_MCValidFlagBits);
    }
    return result;
}

/* Packs the flagged values without gaps: with last 4 and flags 0xB, values 0, 1 and 3 go to
   out[0], out[1] and out[2]. The caller must provide room for one word per flagged register. */
void ZylFarvale_ConvertMCRegisters(const ZylFarvaleMCValueSet* set, uint32_t last,
                                   uint32_t validFlags, uint32_t* out)
{
    uint32_t used = 0;
    uint32_t i;
    for (i = 0; i < last && i < ZylFarvale_MCValidFlagBits; ++i) {
        if ((validFlags & (1u << i)) != 0) {
            out[used++] = ZylJostra_ByteSwap(set->values[i]);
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
    /* Stops at the first set whose mclkMax reaches the clock, or at the last set. With limits
       30000, 60000 and 90000, a clock of 60000 picks set 1 and 95000 picks set 2. The sets must be
       in rising order for this to find the closest one. */
    for (i = 0; i + 1 < table->entryCount && table->sets[i].mclkMax < memoryClock; ++i) {
    }
    ZylFarvale_ConvertMCRegisters(&table->sets[i], table->last, table->validFlags, out);
}

/* The cast drops the bits that the left shift moves above 16: 0x0A28 becomes 0x280A. */
static uint16_t Swap16(uint16_t value)
{
    return (uint16_t)(value >> 8 | value << 8);
}

void ZylFarvale_BuildSmcMCRegTable(const ZylFarvaleMCRegisterTable* table,
                                   uint32_t initialMemoryClock, const uint32_t* levelMemoryClocks,
                                   uint32_t levelCount, ZylFarvaleSmcMCRegisterTable* image)
{
    /* The rows left for performance levels once the first ZylFarvale_SmcMCDriverSets rows are set
       aside; levels beyond that are not written. */
    const uint32_t driverSets = ZylFarvale_SmcMCSets - ZylFarvale_SmcMCDriverSets;
    uint32_t i;
    /* Uses the same limits and flag test as ZylFarvale_ConvertMCRegisters, so address k describes
       word k of each row. Entries are added at image->last, which the caller must have set to 0. */
    for (i = 0; i < table->last && i < ZylFarvale_MCValidFlagBits; ++i) {
        if ((table->validFlags & (1u << i)) != 0) {
            image->addresses[image->last].s0 = Swap16(table->addresses[i].s0);
            image->addresses[image->last].s1 = Swap16(table->addresses[i].s1);
            ++image->last;
        }
    }
    ZylFarvale_ConvertMCRegistersForLevel(table, initialMemoryClock, image->data[0]);
    /* Row 1 takes the first set whatever the clock. An empty table has no such set, and then no
       row is written. */
    if (table->entryCount != 0) {
        ZylFarvale_ConvertMCRegisters(&table->sets[0], table->last, table->validFlags,
                                      image->data[1]);
    }
    for (i = 0; i < levelCount && i < driverSets; ++i) {
        ZylFarvale_ConvertMCRegistersForLevel(table, levelMemoryClocks[i],
                                              image->data[ZylFarvale_SmcMCDriverSets + i]);
    }
}
