/* PCIe lane widths: the width of the older chips read from their PCIe port register, a width
 * set through the host, and the lane code of the SMC tables. */
#ifndef PRAVIK_POWERSTATE_WMPCIELANES_H
#define PRAVIK_POWERSTATE_WMPCIELANES_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { WM_MaximumPCIeLanes = 16 };

/* Which lane counts 0 to 16 the older chips can run. */
extern const uint8_t WM_Halvo_LanesSupported[WM_MaximumPCIeLanes + 1];

/* The lane count of the width field of PCIe port register 0xA2 (reached through the index
 * register 14); the back ends' getPCIeLaneWidth slot. */
uint32_t WM_Halvo_GetPCIeLaneWidth(ZYM_HwMgr* hwMgr);
WM_Result WM_Pindle_SetPCIeLaneWidth(ZYM_HwMgr* hwMgr, uint32_t lanes);
/* 0 for a count without a code, and for more than 16 lanes. */
uint8_t WM_EncodePCIeLaneWidth(uint32_t lanes);

#ifdef __cplusplus
}
#endif

#endif
