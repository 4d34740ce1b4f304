/* Rows of the clock-gating register tables of the Quillet-generation back ends: {dword, value,
 * mask}, the coarse- and medium-grain indices reached through the index/data pair 0x23E/0x23F.
 * A table is written in order, register = (old & ~mask) | (value & mask). */
#ifndef PRAVIK_POWERSTATE_CG_REGISTER_TRIPLES_H
#define PRAVIK_POWERSTATE_CG_REGISTER_TRIPLES_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZylAmbrelRegisterTriple {
    uint32_t dword;
    uint32_t value;
    uint32_t mask;
} ZylAmbrelRegisterTriple;
typedef struct ZylAmbrelRegisterTable {
    const ZylAmbrelRegisterTriple* triples;
    uint32_t count;
} ZylAmbrelRegisterTable;

void ZYM_ProgramRegisterTriples(ZYM_HwMgr* hwMgr, const ZylAmbrelRegisterTable* table);

#define CG_INDEX 0x23Eu
#define CG_DATA 0x23Fu
#define CG_ALL 0xFFFFFFFFu
#define CG_BROADCAST_SELECT 0x200Bu
#define CG_BROADCAST                             \
    {                                            \
        CG_BROADCAST_SELECT, 0xC0000000u, CG_ALL \
    }
#define CG_PAIR(index, value)    \
    {CG_INDEX, (index), CG_ALL}, \
    {                            \
        CG_DATA, (value), CG_ALL \
    }
#define CG_PAIRS4(index, value)                                                      \
    CG_PAIR(index, value), CG_PAIR((index) + 1, value), CG_PAIR((index) + 2, value), \
        CG_PAIR((index) + 3, value)
#define CG_PAIRS12(index, value) \
    CG_PAIRS4(index, value), CG_PAIRS4((index) + 4, value), CG_PAIRS4((index) + 8, value)
#define CG_PAIRS24(index, value) CG_PAIRS12(index, value), CG_PAIRS12((index) + 12, value)
#define CG_TABLE(array)                                       \
    {                                                         \
        array, (uint32_t)(sizeof(array) / sizeof((array)[0])) \
    }

#ifdef __cplusplus
}
#endif

#endif
