/* BACO of the Hirvale back end: the BACO keys, entry and exit by seven fixed command tables run
 * through the shared BACO command processor (SMC registers selected through 0x80 and changed
 * through 0x81), the BACO state patched from the BACO clocks, the request flag and the queries.
 * The flags word is the BACOS record's (BACO_Flag_*, PCIe lanes in bits 16-23 and generation + 1
 * in bits 24-31). */
#ifndef PRAVIK_POWERSTATE_HIRVALE_BACO_H
#define PRAVIK_POWERSTATE_HIRVALE_BACO_H

#include <stdint.h>

#include "pravik/powerstate/common/baco_commands.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZylHirvale_BacoEntryTableCount = 5 };

/* The entry tables in the order they run, the exit table and the scratch clear after it. */
extern const BACO_CommandTable ZylHirvale_BacoEntryTables[ZylHirvale_BacoEntryTableCount];
extern const BACO_CommandTable ZylHirvale_BacoExitTable;
extern const BACO_CommandTable ZylHirvale_BacoExitScratchTable;

/* The BACO keys into the BACOS record; with capability 2:3 the BACO slots. */
void ZylHirvale_ReadBacoSettings(ZYM_HwMgr* hwMgr);
/* 1; a fake entry or a second entry touches nothing; 2 when the last table stopped. */
WM_Result ZylHirvale_EnterBACOState(ZYM_HwMgr* hwMgr);
/* 1; a fake exit touches nothing (the scratch registers keep what the chip holds), an exit while
 * not in BACO neither; 2 when the exit table stopped. */
WM_Result ZylHirvale_ExitBACOState(ZYM_HwMgr* hwMgr);
/* 7 while no BACO clocks are known (the magic and lanes still written). */
WM_Result ZylHirvale_PatchBACOState(ZYM_HwMgr* hwMgr, ZYM_PowerState* state);
WM_Result ZylHirvale_IsInBACOState(ZYM_HwMgr* hwMgr);
/* 1 when the strap names a BACO-capable part; else reported and 0. */
WM_Result ZylHirvale_IsHwBACOPresent(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_SetBACOFlag(ZYM_HwMgr* hwMgr, uint32_t flag);

#ifdef __cplusplus
}
#endif

#endif
