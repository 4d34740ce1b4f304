/* The state adjust rules of the Ambrel back end: the floor's level rules on the three levels of a
 * requested Quillet power state. */
#ifndef PRAVIK_POWERSTATE_AMBREL_DYNAMICSTATE_H
#define PRAVIK_POWERSTATE_AMBREL_DYNAMICSTATE_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/level_adjust_rules.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/jostra/jostra_powerstate.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The rules on the state; always 1. */
WM_Result ZylAmbrel_ApplyStateAdjustRulesWith(ZYM_HwMgr* hwMgr,
                                              const ZYM_LevelAdjustSettings* settings,
                                              ZylJostraPowerState* state);

#ifdef __cplusplus
}
#endif

#endif
