/* The Gorvale back end between state changes: throttling event sources, thermal interrupts,
 * the AC/DC, thermal and GPIO alert signals, the SMC held and resumed by hand, level limits
 * and throttling policy, the display configuration, memory stutter around low-power mode, the
 * PCIe generation requests around a state change, the display gap, the enabled levels and the
 * QVX/QVN blocks. */
#ifndef PRAVIK_POWERSTATE_GORVALE_EVENTS_H
#define PRAVIK_POWERSTATE_GORVALE_EVENTS_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Polls of 0x8C after a hand resume, 1 ms apart. */
enum { ZylGorvale_ResumePolls = 3000 };

WM_Result ZylGorvale_AddDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t bit);
WM_Result ZylGorvale_RemoveDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t bit);
WM_Result ZylGorvale_RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                      const ZYM_InterruptCallback* callback);
WM_Result ZylGorvale_UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_RegisterThermalInterrupt(ZYM_HwMgr* hwMgr,
                                              const ZYM_InterruptCallback* callback);
WM_Result ZylGorvale_IsHardwareDCActive(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_SetHardwareDCThrottling(ZYM_HwMgr* hwMgr, uint32_t flag);
/* GPIO (0x80000020, with polarity) and GPIO-alert (0xFF00004E, only while bit 26 of 0x1C0
 * matches bit 18 of 0x50) interrupts; the callback is called once after the registration. */
WM_Result ZylGorvale_RegisterGPIOInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                           void* context);
WM_Result ZylGorvale_UnregisterGPIOInterrupt(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_RegisterGPIOAlertInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                                void* context);
WM_Result ZylGorvale_UnregisterGPIOAlertInterrupt(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_IsGPIOAlertActive(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_IsThermalAlertActive(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_SetAlertThrottling(ZYM_HwMgr* hwMgr, uint32_t flag);
WM_Result ZylGorvale_SetThermalThrottlingPolicy(ZYM_HwMgr* hwMgr, uint32_t flag);
WM_Result ZylGorvale_HaltSmc(ZYM_HwMgr* hwMgr);
/* 2 when 0x8C never reads 1 within ZylGorvale_ResumePolls polls. */
WM_Result ZylGorvale_ResumeSmc(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_SetPerformanceLevelLimit(ZYM_HwMgr* hwMgr, uint32_t which, uint32_t flag);
WM_Result ZylGorvale_GetMaximumDisplays(ZYM_HwMgr* hwMgr, uint32_t* count);
WM_Result ZylGorvale_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* tooShort);
WM_Result ZylGorvale_HasDisplayConfigurationChanged(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_EnableLowPowerMode(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_DisableLowPowerMode(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_WriteSoftRegister252(ZYM_HwMgr* hwMgr);
WM_Result ZylGorvale_SetGPIOPin17(ZYM_HwMgr* hwMgr, uint32_t flag);
WM_Result ZylGorvale_UpdateClockGating(ZYM_HwMgr* hwMgr, uint32_t block, uint32_t action);
WM_Result ZylGorvale_PowerGateQVX(ZYM_HwMgr* hwMgr, uint32_t unused);
WM_Result ZylGorvale_PowerGateQVN(ZYM_HwMgr* hwMgr, uint32_t gate);

/* The slots above in the hardware manager. */
void ZylGorvale_FillEventSlots(ZYM_HwMgr* hwMgr);

/* Set-power-state tasks (input the ZYM_PowerStatePair). */
ZYLJOSTRA_TASK(TF_ZylGorvale_RequestLinkSpeedChangeBeforeStateChange);
ZYLJOSTRA_TASK(TF_ZylGorvale_NotifyLinkSpeedChangeAfterStateChange);
ZYLJOSTRA_TASK(TF_ZylGorvale_SetQVNClocks);
ZYLJOSTRA_TASK(TF_ZylGorvale_SetQVXClocksBeforeSetEngClock);
ZYLJOSTRA_TASK(TF_ZylGorvale_SetQVXClocksAfterSetEngClock);
ZYLJOSTRA_TASK(TF_ZylGorvale_SetPCIeLaneWidth);
/* Display-configuration task. */
ZYLJOSTRA_TASK(TF_ZylGorvale_ProgramDisplayGap);
/* Multimedia task, the input a u32 level number. */
ZYLJOSTRA_TASK(TF_ZylGorvale_SetEnabledLevels);
ZYLJOSTRA_TASK(TF_ZylGorvale_PowerUpQVX);
ZYLJOSTRA_TASK(TF_ZylGorvale_PowerUpQVN);
ZYLJOSTRA_TASK(TF_ZylGorvale_AddThermalEventSource);
ZYLJOSTRA_TASK(TF_ZylGorvale_RemoveThermalEventSource);

#ifdef __cplusplus
}
#endif

#endif
