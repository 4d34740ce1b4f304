/* A back end's copy of the video BIOS MC register table (VRAM info, format 2): the register
 * list and the value sets of each memory-clock range, checked against the room the back end
 * has, registers derived from the mode registers appended, and the registers whose value
 * changes between sets marked. The back ends keep the table in records of their own sizes;
 * a view gives the shared code their layout. */
#ifndef PRAVIK_POWERSTATE_WMMCREGTABLE_H
#define PRAVIK_POWERSTATE_WMMCREGTABLE_H

#include <stddef.h>
#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmvantactrl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* How much the back end's table holds, and the assertion texts naming its limits. */
typedef struct WM_MCRegisterTableShape {
    uint32_t registers;
    uint32_t sets;
    const char* registerLimit; /* "(pTable->last <= ...)" */
    const char* setLimit;      /* "(pTable->num_entries <= ...)" */
    const char* slotLimit;     /* "(j < ...)" */
    uint16_t (*shadowOf)(uint16_t reg);
} WM_MCRegisterTableShape;

/* The back end's table: counts, sets of {u32 highest memory clock, u32 values[]} every
 * setStride bytes (values at valuesOffset), address pairs {u16 shadow, u16 register} every
 * addressStride bytes. */
typedef struct WM_MCRegisterTableView {
    uint8_t* registerCount;
    uint8_t* setCount;
    uint16_t* validFlags;
    void* sets;
    size_t setStride;
    size_t valuesOffset;
    void* addresses;
    size_t addressStride;
} WM_MCRegisterTableView;

/* A register derived from a video BIOS register: its value in each set from the register's
 * current value and the set's value of the source register. */
typedef uint32_t (*WM_MCDerivedValue)(uint32_t current, uint32_t vbiosValue, uint32_t gddr5);

typedef struct WM_MCDerivedRegister {
    uint16_t shadow;
    uint16_t reg;
    WM_MCDerivedValue value;
} WM_MCDerivedRegister;

/* The high half of the source alone. */
uint32_t WM_MCDerived_HighHalf(uint32_t current, uint32_t vbiosValue, uint32_t gddr5);
uint32_t WM_MCDerived_HighHalfInto(uint32_t current, uint32_t vbiosValue, uint32_t gddr5);
uint32_t WM_MCDerived_LowHalfInto(uint32_t current, uint32_t vbiosValue, uint32_t gddr5);
/* The low half, with bit 8 set on boards that are not GDDR5. */
uint32_t WM_MCDerived_LowHalfIntoWithBit8(uint32_t current, uint32_t vbiosValue, uint32_t gddr5);

/* A live MC register and the shadow register the SMC programs for it. */
typedef struct WM_MCShadow {
    uint16_t shadow;
    uint16_t reg;
} WM_MCShadow;

/* The shadow of a register in a back end's list, the register itself when it has none. */
uint16_t WM_MCShadowOf(const WM_MCShadow* shadows, uint32_t count, uint16_t reg);
/* Each listed register copied into its shadow, in list order. */
void WM_MCCopyToShadows(ZYM_HwMgr* hwMgr, const WM_MCShadow* shadows, uint32_t count);

/* What a back end makes of the video BIOS table. */
typedef WM_Result (*WM_MCRegisterTableBuild)(ZYM_HwMgr* hwMgr,
                                             const WM_VantaCtrl_MCRegisterTable* vbios);

/* The table of the board's memory module (bits 16-23 of 0x5CD) read into a pool buffer once
 * the registers are copied to their shadows, then built; 12 without a buffer, else the first
 * failure of the read and the build. */
WM_Result WM_MCRegisterTable_ReadAndBuild(ZYM_HwMgr* hwMgr, void (*copyToShadows)(ZYM_HwMgr*),
                                          WM_MCRegisterTableBuild build);
/* Counts, addresses (shadows from the shape), highest clocks and values; 2 with the limit's
 * message when the video BIOS table has more registers or sets than the shape. */
WM_Result WM_MCRegisterTable_Copy(const WM_VantaCtrl_MCRegisterTable* vbios,
                                  const WM_MCRegisterTableShape* shape,
                                  const WM_MCRegisterTableView* table);
/* The derived register in the next free slot, its values from video BIOS register source;
 * 2 with the slot message when the table is full. */
WM_Result WM_MCRegisterTable_AppendDerived(const WM_VantaCtrl_MCRegisterTable* vbios,
                                           uint32_t source, const WM_MCRegisterTableShape* shape,
                                           const WM_MCDerivedRegister* derived, uint32_t current,
                                           uint32_t gddr5, const WM_MCRegisterTableView* table);
/* A derived register that follows a video BIOS register wherever that register is listed;
 * withoutGddr5Only: added only on boards that are not GDDR5. */
typedef struct WM_MCDerivedRule {
    uint16_t source;
    WM_MCDerivedRegister derived;
    uint32_t current;
    uint32_t withoutGddr5Only;
} WM_MCDerivedRule;

/* The rules' registers appended while walking the video BIOS registers, in rule order for each;
 * the first failure of an append. */
WM_Result WM_MCRegisterTable_AppendDerivedRules(const WM_VantaCtrl_MCRegisterTable* vbios,
                                                const WM_MCRegisterTableShape* shape,
                                                const WM_MCDerivedRule* rules, uint32_t ruleCount,
                                                uint32_t gddr5,
                                                const WM_MCRegisterTableView* table);
/* Bit i set when register i's value differs between two neighbouring sets; only the first
 * flagBits registers have a bit. */
uint32_t WM_MCRegisterTable_DifferingRegisters(const WM_MCRegisterTableView* table,
                                               uint32_t flagBits);

/* Waits for the sequencer's two done bits, 30 then 31, of 0xA3A. */
WM_Result ZYM_WaitMcSequencerDone(ZYM_HwMgr* hwMgr);

/* The driver's MC register table of the Gorvale and later back ends: up to 16 registers, entry k
 * applying up to mclk_max, and the SMC's halves of it (big-endian there). */
enum { ZYM_McRegisters = 16, ZYM_McEntries = 16 };

typedef struct ZYM_SmcMcAddress {
    uint16_t s0; /* shadow */
    uint16_t s1; /* register */
} ZYM_SmcMcAddress;

typedef struct ZYM_SmcMcRegisterSet {
    uint32_t value[ZYM_McRegisters];
} ZYM_SmcMcRegisterSet;

typedef struct ZYM_McRegisterEntry {
    uint32_t mclk_max;
    uint32_t mc_data[ZYM_McRegisters];
} ZYM_McRegisterEntry;

typedef struct ZYM_McRegisterTable {
    uint8_t last;
    uint8_t num_entries;
    uint16_t validFlag;
    ZYM_McRegisterEntry mc_reg_table_entry[ZYM_McEntries];
    ZYM_SmcMcAddress mc_reg_address[ZYM_McRegisters]; /* host order */
} ZYM_McRegisterTable;

/* The table from the video BIOS's for a back end's limits and shadows and its memory type:
 * copied, shadows set, the registers derived from 0xA81 and 0xA82 appended and the registers
 * that change between entries marked. */
WM_Result ZYM_BuildMcRegisterTable(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_MCRegisterTable* vbios,
                                   const WM_MCRegisterTableShape* shape, uint32_t gddr5,
                                   ZYM_McRegisterTable* table);
/* The {shadow, register} pairs of the marked registers appended big-endian after *count; 2 with
 * the message when more than 16 are marked. */
WM_Result ZYM_ListMcAddresses(const ZYM_McRegisterTable* table, const char* condition,
                              uint8_t* count, ZYM_SmcMcAddress* addresses);
/* The present registers' values of the entry of a memory clock into out, big-endian. */
void ZYM_ConvertMcRegisters(const ZYM_McRegisterTable* table, uint32_t memoryClock,
                            ZYM_SmcMcRegisterSet* out);

#ifdef __cplusplus
}
#endif

#endif
