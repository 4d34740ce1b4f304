/* Clock gating of the Quillet-generation GPUs: the multimedia clock tasks and their runtime
 * tables, dynamic clock gating, the clock-gating status and the graphics-activity interrupts. */
#ifndef PRAVIK_POWERSTATE_JOSTRA_CLOCKGATING_H
#define PRAVIK_POWERSTATE_JOSTRA_CLOCKGATING_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Eight u32. */
WM_Result ZylJostra_GetClockGatingStatus(ZYM_HwMgr* hwMgr, uint32_t* status);
WM_Result ZylJostra_SetClockGatingOverride(ZYM_HwMgr* hwMgr, uint32_t flag);
uint32_t ZylJostra_GetClockGatingLevel(ZYM_HwMgr* hwMgr);
WM_Result ZylJostra_SetClockGatingLevel(ZYM_HwMgr* hwMgr, uint32_t value);
/* Block 1 AVP, 2 to 5 QVX, 6 IDCT; off 1 runs the off table. */
WM_Result ZylJostra_SetMMClockGating(ZYM_HwMgr* hwMgr, uint32_t block, uint32_t off);
WM_Result ZylJostra_SetupGfxActivityInterrupts(ZYM_HwMgr* hwMgr, ZYM_InterruptRecord* busy,
                                               ZYM_InterruptRecord* idle);
WM_Result ZylJostra_CleanupGfxActivityInterrupts(ZYM_HwMgr* hwMgr);

ZYLJOSTRA_TASK(TF_ZylJostra_AVPClockOn);
ZYLJOSTRA_TASK(TF_ZylJostra_AVPClockOff);
ZYLJOSTRA_TASK(TF_ZylJostra_IDCTClockOn);
ZYLJOSTRA_TASK(TF_ZylJostra_IDCTClockOff);
ZYLJOSTRA_TASK(TF_ZylJostra_QVXClockOn);
ZYLJOSTRA_TASK(TF_ZylJostra_QVXClockOff);
ZYLJOSTRA_TASK(TF_ZylJostra_EnableDynamicClockGating);
ZYLJOSTRA_TASK(TF_ZylJostra_DisableDynamicClockGating);
ZYLJOSTRA_TASK(TF_ZylJostra_ResumeDynamicClockGating);

#ifdef __cplusplus
}
#endif

#endif
