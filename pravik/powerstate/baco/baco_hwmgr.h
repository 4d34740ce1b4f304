/* BACO of the Orlin and Ambrel back ends: entry and exit by a fixed register sequence on the
 * BACO control register 0x14E5 (bit 6 reads set while the chip is off), the support and state
 * queries, and the BACO power state. The flags are the DPM record's BACO flags. */
#ifndef PRAVIK_POWERSTATE_BACO_HWMGR_H
#define PRAVIK_POWERSTATE_BACO_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Both always 1; a step that does not take is reported and the sequence goes on. */
WM_Result ZylTamsel_EnterBACOState(ZYM_HwMgr* hwMgr);
WM_Result ZylTamsel_ExitBACOState(ZYM_HwMgr* hwMgr);
uint32_t ZylTamsel_IsInBACOState(ZYM_HwMgr* hwMgr);
uint32_t ZylTamsel_IsHwBACOPresent(ZYM_HwMgr* hwMgr);
/* The BACO level in every level of the state; 2 when the table has none. */
WM_Result ZylTamsel_PatchBACOState(ZYM_HwMgr* hwMgr, ZYM_PowerState* state);
WM_Result ZylTamsel_SetBACOFlag(ZYM_HwMgr* hwMgr, uint32_t flag);

#ifdef __cplusplus
}
#endif

#endif
