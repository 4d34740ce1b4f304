/* The APU back ends' start-up: their steps in order, torn down on the first failure. */
#ifndef PRAVIK_POWERSTATE_APU_STARTUP_H
#define PRAVIK_POWERSTATE_APU_STARTUP_H

#include <stddef.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the steps in order; the first failure tears the back end down and is answered. */
WM_Result ZYM_RunApuStartUpSteps(ZYM_HwMgr* hwMgr, const ZYM_Slot* steps, size_t count,
                                 ZYM_Slot tearDown);

#ifdef __cplusplus
}
#endif

#endif
