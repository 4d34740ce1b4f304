/* Floating-point work of a back end, between a save and a restore of the host's
 * floating-point state. */
#ifndef PRAVIK_POWERSTATE_COMMON_WMFLOATINGPOINT_H
#define PRAVIK_POWERSTATE_COMMON_WMFLOATINGPOINT_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The formula's value, between a save and a restore of the floating-point state, converted
 * toward zero to 64 bits and cut to its low 32; 2 when the state cannot be saved or restored. */
WM_Result ZYM_EvaluateLeakage(ZYM_HwMgr* hwMgr, double (*formula)(const void*), const void* inputs,
                              uint32_t* leakage);

#ifdef __cplusplus
}
#endif

#endif
