/* The displays' vertical blank against the time a memory-clock switch needs. */
#ifndef PRAVIK_POWERSTATE_WMSETUP_VBLANK_H
#define PRAVIK_POWERSTATE_WMSETUP_VBLANK_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 in *flag when the host's vertical blank time is below needed, else 0. */
WM_Result ZYM_FlagVBlankShorterThan(ZYM_HwMgr* hwMgr, uint32_t needed, uint32_t* flag);

#ifdef __cplusplus
}
#endif

#endif
