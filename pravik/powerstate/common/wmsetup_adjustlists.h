/* The engine-clock and NORDO-voltage lists in the manager that the state adjust rules take. */
#ifndef PRAVIK_POWERSTATE_WMSETUP_ADJUSTLISTS_H
#define PRAVIK_POWERSTATE_WMSETUP_ADJUSTLISTS_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZYM_NORDOLevels = 4 };

/* The rules' lists in the manager, an old list released first: the engine clocks every 50 MHz
 * up to 2 GHz, and the VDDC of the four NORDO power levels. 12 when a list cannot be had. */
WM_Result ZYM_InstallValidSclkValues(ZYM_HwMgr* hwMgr);
/* The VDDC of the NORDO table's entry for the manager's NORDO level: the first entry at that
 * level (or above it, with atOrAbove), the last entry's when none is, 0 without a table. */
uint32_t ZYM_NORDOVoltage(ZYM_HwMgr* hwMgr, int atOrAbove);
WM_Result ZYM_InstallNORDOVoltages(ZYM_HwMgr* hwMgr,
                                   const ZYM_NORDOPowerLevelEntry voltages[ZYM_NORDOLevels]);
/* Both lists released, with a message for each that cannot be. */
void ZYM_ReleaseAdjustmentLists(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
