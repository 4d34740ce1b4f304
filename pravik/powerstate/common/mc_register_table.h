/* The MC register table of the Quillet-generation SMC back ends: every register's SMC-side and
 * live address, and the live values of each memory-clock range. */
#ifndef PRAVIK_POWERSTATE_MC_REGISTER_TABLE_H
#define PRAVIK_POWERSTATE_MC_REGISTER_TABLE_H

#include <stdint.h>

#include "pravik/powerstate/common/wmmcregtable.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZYM_MCRegisters = 16, ZYM_MCRanges = 16, ZYM_MCAddressPairs = 14 };

typedef struct ZYM_SmcMCAddress {
    uint16_t smc;
    uint16_t live;
} ZYM_SmcMCAddress;

typedef struct ZYM_MCRegisterEntry {
    uint32_t mclkMax;
    uint32_t values[ZYM_MCRegisters];
} ZYM_MCRegisterEntry;

typedef struct ZYM_MCRegisterTable {
    uint8_t addressCount;
    uint8_t entryCount;
    uint16_t validMask; /* registers whose value differs between neighbouring ranges */
    ZYM_MCRegisterEntry entries[ZYM_MCRanges];
    ZYM_SmcMCAddress addresses[ZYM_MCRegisters]; /* host byte order */
} ZYM_MCRegisterTable;

/* {SMC-side, live} addresses of the MC registers; a register without a partner is its own. */
extern const ZYM_SmcMCAddress ZYM_MCRegisterPartners[ZYM_MCAddressPairs];
/* The table as the shared MC register table code sees it. */
WM_MCRegisterTableView ZYM_MCRegisterTableView(ZYM_MCRegisterTable* table);
/* The registers whose value differs between neighbouring ranges. */
uint16_t ZYM_MCInUseMask(ZYM_MCRegisterTable* table);

#ifdef __cplusplus
}
#endif

#endif
