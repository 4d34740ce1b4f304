/* The state adjust rules of the Farvale back end: the Ambrel rules over the levels of a Farvale
 * state, with Farvale's ratio, gap and NORDO voltages, and the signed clock margins. */
#ifndef PRAVIK_POWERSTATE_FARVALE_DYNAMICSTATE_H
#define PRAVIK_POWERSTATE_FARVALE_DYNAMICSTATE_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The engine clocks every 50 MHz and the NORDO voltages {1, 0}, {2, 720}, {3, 810}, {4, 900}
 * in the manager; 12 when a list cannot be had. */
WM_Result ZylFarvale_InitializeDynamicStateAdjustmentRuleSettings(ZYM_HwMgr* hwMgr);
/* The rules on the requested state (applyStateAdjustRules); always 1. */
WM_Result ZylFarvale_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* requested,
                                           const ZYM_PowerState* current);
/* The rules on a Farvale state. */
void ZylFarvale_AdjustLevels(ZYM_HwMgr* hwMgr, ZylFarvalePowerState* state);
/* The raise and lower activity thresholds of the SMC levels; 2 for more than 8 levels. */
WM_Result ZylFarvale_PopulateSMCThresholds(ZYM_HwMgr* hwMgr, const ZylFarvalePowerState* state,
                                           ZylFarvaleSmcSwState* smcState);
/* The signed engine and memory clock margins added to every level
 * (applyStateUniqueAdjustRules); always 1. */
WM_Result ZylFarvale_ApplyClockMargins(ZYM_HwMgr* hwMgr, ZYM_PowerState* state);

#ifdef __cplusplus
}
#endif

#endif
