/* BACO through the Gorvale back end's manager: entry and exit by the command tables with the
 * BACO record's flags, the queries, the BACO state patched from the boot level, the request
 * flag, and the disable list's reset of the initial SMC level to the boot PCIe generation. */
#ifndef PRAVIK_POWERSTATE_GORVALE_BACO_STATE_H
#define PRAVIK_POWERSTATE_GORVALE_BACO_STATE_H

#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

WM_Result ZylGorvale_EnterBACOState(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_ExitBACOState(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_IsInBACOState(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_IsHwBACOPresent(ZYM_HwMgr* hwMgr);
/* 7 when no boot state was read from the table (the lanes and generation still set). */
WM_Result ZylGorvale_PatchBACOState(ZYM_HwMgr* hwMgr, ZYM_PowerState* state);
WM_Result ZylGorvale_SetBACOFlag(ZYM_HwMgr* hwMgr, uint32_t flag);
void ZylGorvale_FillBacoSlots(ZYM_HwMgr* hwMgr);
/* With BACO requested and a boot generation unlike the initial level's: the initial level
 * uploaded again at the boot generation with the SMC halted; then message 0x84 (1 or 2). */
ZYLJOSTRA_TASK(TF_ZylGorvale_ResetToDefaults);

#ifdef __cplusplus
}
#endif

#endif
