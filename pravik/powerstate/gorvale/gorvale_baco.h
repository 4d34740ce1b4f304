/* BACO of the Gorvale back end: entry and exit by fixed command tables run through the shared
 * BACO command processor, the in-BACO and capability queries. The flags word is the BACO
 * record's (BACO_Flag_*, PCIe lanes in bits 16-23 and generation + 1 in bits 24-31). */
#ifndef PRAVIK_POWERSTATE_GORVALE_BACO_H
#define PRAVIK_POWERSTATE_GORVALE_BACO_H

#include <stdint.h>

#include "pravik/powerstate/common/baco_commands.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZylGorvale_BacoEntryTableCount = 5 };

/* The entry tables in the order they run (the last through I/O space when the flags ask for
 * it) and the exit table. */
extern const BACO_CommandTable ZylGorvale_BacoEntryTables[ZylGorvale_BacoEntryTableCount];
extern const BACO_CommandTable ZylGorvale_BacoExitTable;

/* 1; a fake entry or a second entry touches nothing; 2 when the last table stopped. */
WM_Result ZylGorvale_EnterBACOWithFlags(KIVO_Context* host, uint32_t flags);
WM_Result ZylGorvale_ExitBACOWithFlags(KIVO_Context* host, uint32_t flags);
/* 1 when the BACO control register's mode bit is set. */
uint32_t ZylGorvale_IsInBACO(KIVO_Context* host);
/* 1 when the strap register names a BACO-capable part; else reported and 0. */
uint32_t ZylGorvale_IsHwBACOPresentOn(KIVO_Context* host);

#ifdef __cplusplus
}
#endif

#endif
