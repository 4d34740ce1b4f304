/* The video engine's QVX clocks (VCLK, DCLK) of a power state and their change with the
 * engine clock. */
#ifndef PRAVIK_POWERSTATE_WMSETUP_QVX_H
#define PRAVIK_POWERSTATE_WMSETUP_QVX_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZYM_QvxClocks {
    uint32_t VCLK; /* 10 kHz; 0: the state has no QVX clocks */
    uint32_t DCLK;
} ZYM_QvxClocks;

/* A state change's QVX clocks and the engine clocks that order the change. */
typedef struct ZYM_QvxChange {
    ZYM_QvxClocks currentClocks;
    ZYM_QvxClocks newClocks;
    uint32_t currentEngineClock;
    uint32_t newEngineClock;
} ZYM_QvxChange;
/* With capability 1:14, new QVX clocks that differ from the current ones are set before the
 * engine clock goes down (before) or after it goes up or stays (not before); else 1. */
WM_Result ZYM_ChangeQvxClocks(ZYM_HwMgr* hwMgr, const ZYM_QvxChange* change, int before);

#ifdef __cplusplus
}
#endif

#endif
