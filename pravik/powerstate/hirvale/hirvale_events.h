/* The Hirvale back end's host events: the throttling event sources in SMC 0xC0300004, the
 * thermal, SMC-to-host and GPIO-alert interrupts, the AC/DC, thermal and GPIO alert inputs of
 * 0x185, the SMC's throttling messages, the display configuration and the display gap. */
#ifndef PRAVIK_POWERSTATE_HIRVALE_EVENTS_H
#define PRAVIK_POWERSTATE_HIRVALE_EVENTS_H

#include <stdint.h>

#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

WM_Result ZylHirvale_AddDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source);
WM_Result ZylHirvale_RemoveDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source);
/* The thermal event source (bit 0) of the enable and disable lists. */
WM_Result TF_ZylHirvale_EnableThermalEventSource(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                 void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylHirvale_DisableThermalEventSource(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                  void* scratch, WM_Result resultSoFar);

/* The high (0xFF00002C), then the low (0xFF00002D) temperature interrupt; the first failure. */
WM_Result ZylHirvale_RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                      const ZYM_InterruptCallback* callback);
/* Message 0x149, then the AC/DC pin's interrupt (0x80000000 | 1 << pin, with polarity); the
 * callback is called once after the registration; the host's answer. */
WM_Result ZylHirvale_RegisterGPIOInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                           void* context);
WM_Result ZylHirvale_UnregisterGPIOInterrupt(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_RegisterSmcToHostInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                                void* context);
/* Only while the alert's configuration (0xC0300004 bit 26) matches its strap (0xC0300080 bit 25);
 * the callback is called once after the registration. */
WM_Result ZylHirvale_RegisterGPIOAlertInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                                void* context);
WM_Result ZylHirvale_UnregisterGPIOAlertInterrupt(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_IsGPIOAlertActive(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_IsThermalAlertActive(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_IsHardwareDCActive(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_SetHardwareDCThrottling(ZYM_HwMgr* hwMgr, uint32_t flag);
WM_Result ZylHirvale_SetRegulatorHotThrottlingOff(ZYM_HwMgr* hwMgr);

/* 1 into tooShort for GDDR5 memory with a vertical blank under 450 us. */
WM_Result ZylHirvale_CheckVBlankTime(ZYM_HwMgr* hwMgr, uint32_t* tooShort);
WM_Result ZylHirvale_IsDisplayConfigurationChanged(ZYM_HwMgr* hwMgr);
/* The display-configuration task: the display gap and its timing, then message 0x5E (displays)
 * or 0x5D (none). Always 1. */
WM_Result TF_ZylHirvale_ProgramDisplayGap(ZYM_HwMgr* hwMgr, void* input, void* output,
                                          void* scratch, WM_Result resultSoFar);

/* With the FPS capability (3:15): FPS on when forced by "WM_FPSFeatureForceOn", else on with no
 * blocking multimedia activity, one display and a battery state; message 0x15D or 0x15E only
 * when that changes the manager's FPS state. The SMC's reply byte, 1 when nothing was sent. */
WM_Result ZylHirvale_SetFPSFeature(ZYM_HwMgr* hwMgr);
/* FPS off (message 0x15E) when it is on. */
WM_Result ZylHirvale_ClearFPSFeature(ZYM_HwMgr* hwMgr);

/* The slots above in the hardware manager, by the thermal controller's type and the AC/DC GPIO
 * capability. */
void ZylHirvale_FillEventSlots(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
