/* The state adjust rules of the Hirvale back end: a requested state's two levels shaped before
 * it is set (battery limits, the multimedia clock requests, the minimum and uprate clocks, one
 * memory clock while switching it would disturb the displays, the high level never below the
 * low one). Clocks in 10 kHz. */
#ifndef PRAVIK_POWERSTATE_HIRVALE_ADJUST_H
#define PRAVIK_POWERSTATE_HIRVALE_ADJUST_H

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The slot applyStateAdjustRules; answers 1. */
WM_Result ZylHirvale_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                           const ZYM_PowerState* currentState);

#ifdef __cplusplus
}
#endif

#endif
