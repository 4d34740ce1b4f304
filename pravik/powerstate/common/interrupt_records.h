/* Interrupt records handed to the host and the registrations the discrete back ends share: the
 * internal thermal controller's high and low temperature sources, the external controller's
 * source, the SMC-to-host source and records whose handler calls a client's callback. The host
 * is given the address of the record. */
#ifndef PRAVIK_POWERSTATE_COMMON_INTERRUPT_RECORDS_H
#define PRAVIK_POWERSTATE_COMMON_INTERRUPT_RECORDS_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZYM_InterruptRecord {
    ZYM_InterruptFunction callback;
    void* context;
    uint32_t word;
} ZYM_InterruptRecord;

/* A record whose handler calls a client's callback. */
typedef struct ZYM_ClientInterrupt {
    ZYM_InterruptFunction handler; /* called with the record */
    ZYM_HwMgr* hwMgr;
    uint32_t word;
    ZYM_InterruptFunction clientCallback;
    void* clientContext;
} ZYM_ClientInterrupt;

/* The callback into both records, registered as the high (0xFF00002C) and then the low
 * (0xFF00002D) temperature interrupt; the first failure. */
WM_Result ZYM_RegisterTemperatureInterrupts(ZYM_HwMgr* hwMgr, ZYM_InterruptRecord* high,
                                            ZYM_InterruptRecord* low,
                                            const ZYM_InterruptCallback* callback);
/* Both unregistered, each failure reported; 1. */
WM_Result ZYM_UnregisterTemperatureInterrupts(ZYM_HwMgr* hwMgr);
/* The same two, doing nothing (1) while the driver's thermal policy is off. */
WM_Result ZYM_RegisterPolicyTemperatureInterrupts(ZYM_HwMgr* hwMgr, uint32_t policyOff,
                                                  ZYM_InterruptRecord* high,
                                                  ZYM_InterruptRecord* low,
                                                  const ZYM_InterruptCallback* callback);
WM_Result ZYM_UnregisterPolicyTemperatureInterrupts(ZYM_HwMgr* hwMgr, uint32_t policyOff);

/* The external controller's thermal source. */
#define ZYM_ExternalThermalSource 0x80020000u
/* Registers the record under the external controller's thermal source; with callAtOnce set the
   caller's function is called once after a registration that worked. */
WM_Result ZYM_RegisterExternalThermalRecord(ZYM_HwMgr* hwMgr, ZYM_InterruptRecord* record,
                                            const ZYM_InterruptCallback* callback, int callAtOnce);

/* The thermal interrupt slots: the internal controller's (the back end's internal type or 141)
   or, for any other controller but none, the external controller's. */
typedef struct ZYM_ThermalInterruptSlots {
    WM_Result (*registerInternal)(ZYM_HwMgr* hwMgr, const ZYM_InterruptCallback* callback);
    WM_Result (*unregisterInternal)(ZYM_HwMgr* hwMgr);
    WM_Result (*registerExternal)(ZYM_HwMgr* hwMgr, const ZYM_InterruptCallback* callback);
    WM_Result (*unregisterExternal)(ZYM_HwMgr* hwMgr);
} ZYM_ThermalInterruptSlots;
void ZYM_FillThermalInterruptSlots(ZYM_HwMgr* hwMgr, uint8_t internalType,
                                   const ZYM_ThermalInterruptSlots* slots);

/* Calls the client's callback of a ZYM_ClientInterrupt. */
void ZYM_ClientInterruptHandler(void* record);
/* The record with its handler, the manager and the client's callback and context. */
void ZYM_FillClientRecord(ZYM_HwMgr* hwMgr, ZYM_ClientInterrupt* record,
                          ZYM_InterruptFunction handler, ZYM_InterruptFunction callback,
                          void* context);
/* The record filled with the client handler and registered (with polarity 0 when asked), and
 * the callback called once whatever the answer; the host's answer. */
WM_Result ZYM_RegisterClientInterrupt(ZYM_HwMgr* hwMgr, ZYM_ClientInterrupt* record,
                                      uint32_t source, int withPolarity,
                                      ZYM_InterruptFunction callback, void* context);

/* The SMC-to-host interrupt (source 0xFF000063) with the caller's record; 1 whatever the host
 * answers. Unregistering warns on failure and answers 1. */
WM_Result ZYM_RegisterSmcToHostInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptRecord* record,
                                         ZYM_InterruptFunction callback, void* context);
WM_Result ZYM_UnregisterSmcToHostInterrupt(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
