/* The internal thermal controller of the Mx APUs (type 19): thresholds and interrupt masks in SMU
 * register 0xC2100028 (high bits 7:0, low bits 15:8), the temperature in bits 10:3 of SMU
 * register 0x3F810. */
#ifndef PRAVIK_POWERSTATE_THERMAL_MX_THERMAL_H
#define PRAVIK_POWERSTATE_THERMAL_MX_THERMAL_H

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Builds the temperature-range and the start tables (interrupts masked, the range, interrupts
 * unmasked with bit 28 set) and fills the thermal and fan slots; stopping masks the
 * interrupts. */
WM_Result Mx_Thermal_Initialize(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
