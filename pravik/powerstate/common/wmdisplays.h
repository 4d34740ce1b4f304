/* What the displays ask of a back end: whether FPS is wanted, and whether the SMC's view of the
 * displays must be refreshed. */
#ifndef PRAVIK_POWERSTATE_COMMON_WMDISPLAYS_H
#define PRAVIK_POWERSTATE_COMMON_WMDISPLAYS_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* FPS is wanted with no blocking activity, exactly one active display and on battery. */
int ZYM_FpsWanted(ZYM_HwMgr* hwMgr, uint32_t onBattery);
/* 1 when the SMC's view of the displays must be refreshed: the count (saved here) crossed three,
 * with capability 2:6 the self-refresh engine clock crossed 1350, or the CRTC or its scan-line
 * divisor changed since they were saved. */
WM_Result ZYM_HasDisplayConfigurationChanged(ZYM_HwMgr* hwMgr, uint32_t* activeDisplays,
                                             uint32_t minEngineClockInSR, uint32_t crtcIndex,
                                             uint32_t scanlineDivisor);

#ifdef __cplusplus
}
#endif

#endif
