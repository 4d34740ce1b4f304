/* The internal thermal controller of the Tamsel generation (type 12): the Jostra controller
 * with the SMC running the fan from a fan curve loaded into its RAM when the power-state table
 * has a fan table (capability 1:30), and a temperature of its own on revisions 20 to 39. */
#ifndef PRAVIK_POWERSTATE_THERMAL_TAMSEL_THERMAL_H
#define PRAVIK_POWERSTATE_THERMAL_TAMSEL_THERMAL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmregaccess.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { Tamsel_FanTableSize = 36 };

WM_Result Tamsel_Thermal_Initialize(ZYM_HwMgr* hwMgr);
WM_Result Tamsel_Thermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);
/* Uploads the fan curve to the SMC's fan table; when it cannot, warns and leaves the fan to
 * the hardware (capability 1:30 cleared). Always 1. */
WM_Result Tamsel_Thermal_TF_SetupFanTable(ZYM_HwMgr* hwMgr, void* input, void* output,
                                          void* scratch, WM_Result resultSoFar);
/* The fan curve of the thermal controller record as the SMC fan table at fanTableStart, its
 * third temperature point highPoint; 2 with a warning when there is no table address, no 100 %
 * duty, temperature points that do not rise (the slopes' divisors) or a failed copy. */
WM_Result Tamsel_Thermal_UploadFanTable(ZYM_HwMgr* hwMgr, uint16_t fanTableStart,
                                        uint16_t smcRamLimit, uint32_t highPoint);
/* Where and how a back end's fan table goes: its SMC address and RAM limit, the 100 % duty
 * register (bits 7:0) and how it is reached (NULL: an MMIO dword), the third temperature point,
 * byte 34 of the table, the clock of the refresh period and the SMC copy. */
typedef struct Tamsel_FanTableTarget {
    uint32_t start;
    uint32_t limit;
    uint32_t duty100Register;
    uint32_t highPoint;
    uint8_t byte34;
    uint32_t (*referenceClock)(ZYM_HwMgr* hwMgr);
    WM_Result (*copy)(ZYM_HwMgr* hwMgr, uint32_t start, const uint8_t* bytes, uint32_t size,
                      uint32_t limit);
    const ZYM_RegisterAccess* access;
} Tamsel_FanTableTarget;
WM_Result Tamsel_Thermal_UploadFanTableTo(ZYM_HwMgr* hwMgr, const Tamsel_FanTableTarget* target);
WM_Result Tamsel_Thermal_TF_StartSMCFanControl(ZYM_HwMgr* hwMgr, void* input, void* output,
                                               void* scratch, WM_Result resultSoFar);
WM_Result Tamsel_FanCtrl_SetFanSpeedPercent(ZYM_HwMgr* hwMgr, uint32_t percent);
WM_Result Tamsel_FanCtrl_SetFanSpeedRPM(ZYM_HwMgr* hwMgr, uint32_t rpm);
WM_Result Tamsel_FanCtrl_ResetFanSpeedToDefault(ZYM_HwMgr* hwMgr);
WM_Result Tamsel_Thermal_Uninitialize(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
