/* The state adjust rules of the Gorvale back end: the shared rules of the Ambrel back end on
 * the Gorvale levels (at most five), after the VDDC order from the top and with the QVN
 * voltage as the lowest VDDC; and the user clock margins. */
#ifndef PRAVIK_POWERSTATE_GORVALE_ADJUST_H
#define PRAVIK_POWERSTATE_GORVALE_ADJUST_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The VDDC of the four NORDO power levels; 12 when the list cannot be had. */
WM_Result ZylGorvale_InitializeDynamicStateAdjustmentRuleSettings(ZYM_HwMgr* hwMgr);
void ZylGorvale_AdjustLevels(ZYM_HwMgr* hwMgr, ZylGorvalePowerState* state);
WM_Result ZylGorvale_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* requested,
                                           const ZYM_PowerState* current);
/* The user margins added to every level's clocks, saturating at 0 and at the largest clock. */
WM_Result ZylGorvale_ApplyClockMargins(ZYM_HwMgr* hwMgr, ZYM_PowerState* state);
/* The voltage, at most the highest of the leakage-voltage table when it has entries. */
uint32_t ZylGorvale_AdjustQVNVoltage(ZYM_HwMgr* hwMgr, uint32_t voltage);

#ifdef __cplusplus
}
#endif

#endif
