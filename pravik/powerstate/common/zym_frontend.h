/* The front end: the ZYM_ entry points through which the family power-state controls and the
 * library's own modules use a hardware manager. ZYM_Initialize builds the manager for the
 * device's family, ZYM_UnInitialize takes it apart; the others dispatch one runtime task
 * table or forward to one function slot after checking their arguments. */
#ifndef PRAVIK_POWERSTATE_ZYM_FRONTEND_H
#define PRAVIK_POWERSTATE_ZYM_FRONTEND_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

struct WM_Instance;

/* Designations of a performance level. */
enum {
    ZYM_PerformanceLevelDesignation_Activity = 0,
    ZYM_PerformanceLevelDesignation_PowerContainment = 1
};

WM_Result ZYM_Initialize(struct WM_Instance* instance, const ZYM_InitInfo* initInfo);
WM_Result ZYM_UnInitialize(ZYM_HwMgr* hwMgr);
WM_Result ZYM_InitializePlatformCaps(ZYM_HwMgr* hwMgr);

/* Counts: 0 for every failure. */
uint32_t ZYM_GetPowerStateSize(ZYM_HwMgr* hwMgr);
uint32_t ZYM_GetPCIeLaneWidth(ZYM_HwMgr* hwMgr);
uint32_t ZYM_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr);
WM_Result ZYM_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state);

WM_Result ZYM_SetupAsic(ZYM_HwMgr* hwMgr);
WM_Result ZYM_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* flag);
WM_Result ZYM_SetPowerState(ZYM_HwMgr* hwMgr, const ZYM_PowerState* currentState,
                            const ZYM_PowerState* newState);
/* The tasks receive the address of the lane count. */
WM_Result ZYM_SetPCIeLaneWidth(ZYM_HwMgr* hwMgr, uint32_t lanes);
WM_Result ZYM_EnableDynamicStateManagement(ZYM_HwMgr* hwMgr, const ZYM_PowerState* state);
WM_Result ZYM_DisableDynamicStateManagement(ZYM_HwMgr* hwMgr, const ZYM_PowerState* state);
WM_Result ZYM_SetPerformanceLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                  uint32_t designation, uint32_t levelIndex,
                                  const ZYM_PerformanceLevel* level);
WM_Result ZYM_GetBusParameters(ZYM_HwMgr* hwMgr, ZYM_BusParameters* parameters);
WM_Result ZYM_GetQVNVoltage(ZYM_HwMgr* hwMgr, uint32_t evclk, uint32_t ecclk, uint32_t* voltage);
WM_Result ZYM_DisplayConfigurationChanged(ZYM_HwMgr* hwMgr);
WM_Result ZYM_ApplyStateAdjustRules(ZYM_HwMgr* hwMgr, ZYM_PowerState* newState,
                                    const ZYM_PowerState* currentState);
WM_Result ZYM_SetMinimumPowerLevel(ZYM_HwMgr* hwMgr, uint32_t level);
WM_Result ZYM_VerifyClockVoltageLimits(ZYM_HwMgr* hwMgr);
WM_Result ZYM_GetNORDOPowerLevel(ZYM_HwMgr* hwMgr, ZYM_NORDOPowerLimits* limits);

/* Slot defaults for the internal thermal interrupt; both only answer 1. */
WM_Result ZYM_RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                               const ZYM_InterruptCallback* callback);
WM_Result ZYM_UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr);

/* The pair that ZYM_SetPowerState hands to its tasks as input. */
typedef struct ZYM_PowerStatePair {
    const ZYM_PowerState* currentState;
    const ZYM_PowerState* newState;
} ZYM_PowerStatePair;

#ifdef __cplusplus
}
#endif

#endif
