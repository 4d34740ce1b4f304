/* The engine-clock deep-sleep and dynamic state-patching keys of the discrete SMC back ends. */
#ifndef PRAVIK_POWERSTATE_SCLK_DEEP_SLEEP_KEYS_H
#define PRAVIK_POWERSTATE_SCLK_DEEP_SLEEP_KEYS_H

#include "pravik/powerstate/common/hardwaremanager.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Deep sleep (2:6) unless its key disables it, then above the low level (3:0) when its key is
 * 1; state patching (2:7) unless its key disables it. */
void ZYM_ReadSclkDeepSleepKeys(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
