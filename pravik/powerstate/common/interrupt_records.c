/*
 * Fills interrupt records with a callback and its context and passes them to the host under fixed
 * or caller-chosen sources, with matching unregister calls for the temperature and SMC-to-host
 * sources. Records belong to the caller and are filled before registration, so they must stay
 * valid while the host can still use them. Client records add one step: the host runs a shared
 * handler, which forwards to the client's own callback. Failures are treated differently by each
 * function, from returning the host's answer to reporting it and answering OK.
 */
#include "pravik/powerstate/common/interrupt_records.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmthermalctrl.h"

static const char kModule[] = "interrupt_records";

#define kHighThermalSource 0xFF00002Cu
#define kLowThermalSource 0xFF00002Du
#define kSmcToHostSource 0xFF000063u

/* Temperature interrupts. */

WM_Result ZYM_RegisterTemperatureInterrupts(ZYM_HwMgr* hwMgr, ZYM_InterruptRecord* high,
                                            ZYM_InterruptRecord* low,
                                            const ZYM_InterruptCallback* callback)
{
    WM_Result result;
    /* The record is complete before its address goes to the host, so an interrupt arriving
       straight after registration finds its callback and context. If the high source fails, the
       low record is neither filled nor registered. */
    high->callback = callback->function;
    high->context = callback->context;
    result = KIVO_RegisterInterrupt(hwMgr->pKIVO, high, kHighThermalSource);
    if (result != WM_Result_OK) {
        return result;
    }
    low->callback = callback->function;
    low->context = callback->context;
    return KIVO_RegisterInterrupt(hwMgr->pKIVO, low, kLowThermalSource);
}

WM_Result ZYM_UnregisterTemperatureInterrupts(ZYM_HwMgr* hwMgr)
{
    /* A failure here doesn't stop the function: the low source is still unregistered, and the
       caller gets OK either way, so a teardown sequence can carry on. */
    if (KIVO_UnregisterInterrupt(hwMgr->pKIVO, kHighThermalSource) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to unregister high thermal interrupt!");
    }
    if (KIVO_UnregisterInterrupt(hwMgr->pKIVO, kLowThermalSource) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to unregister low thermal interrupt!");
    }
    return WM_Result_OK;
}

WM_Result ZYM_RegisterPolicyTemperatureInterrupts(ZYM_HwMgr* hwMgr, uint32_t policyOff,
                                                  ZYM_InterruptRecord* high,
                                                  ZYM_InterruptRecord* low,
                                                  const ZYM_InterruptCallback* callback)
{
    /* The same policyOff value has to reach the unregister counterpart. Registering with 0 and
       later unregistering with 1 would leave both sources registered with the host. */
    return policyOff != 0 ? WM_Result_OK
                          : ZYM_RegisterTemperatureInterrupts(hwMgr, high, low, callback);
}

WM_Result ZYM_UnregisterPolicyTemperatureInterrupts(ZYM_HwMgr* hwMgr, uint32_t policyOff)
{
    return policyOff != 0 ? WM_Result_OK : ZYM_UnregisterTemperatureInterrupts(hwMgr);
}

/* The external controller. */

WM_Result ZYM_RegisterExternalThermalRecord(ZYM_HwMgr* hwMgr, ZYM_InterruptRecord* record,
                                            const ZYM_InterruptCallback* callback, int callAtOnce)
{
    WM_Result result;
    record->callback = callback->function;
    record->context = callback->context;
    result = KIVO_RegisterInterrupt(hwMgr->pKIVO, record, ZYM_ExternalThermalSource);
    /* The immediate call lets the caller act on the present state without waiting for a first
       interrupt. It needs a successful registration, unlike the call in
       ZYM_RegisterClientInterrupt. */
    if (result == WM_Result_OK && callAtOnce && callback->function != NULL) {
        callback->function(callback->context);
    }
    return result;
}

void ZYM_FillThermalInterruptSlots(ZYM_HwMgr* hwMgr, uint8_t internalType,
                                   const ZYM_ThermalInterruptSlots* slots)
{
    const uint8_t type = hwMgr->thermalController.type;
    /* The internal test comes first because the combined controller must get the internal pair
       whatever internalType is. With internalType 9, type 9 takes the internal pair, type 7 the
       external pair, and type 0 leaves both slots as they were. */
    if (type == internalType || type == WM_ThermalController_EMC2103WithInternal) {
        hwMgr->functions.registerInternalThermalInterrupt = slots->registerInternal;
        hwMgr->functions.unregisterInternalThermalInterrupt = slots->unregisterInternal;
    } else if (type != 0) {
        hwMgr->functions.registerInternalThermalInterrupt = slots->registerExternal;
        hwMgr->functions.unregisterInternalThermalInterrupt = slots->unregisterExternal;
    }
}

/* Client records. */

void ZYM_ClientInterruptHandler(void* record)
{
    const ZYM_ClientInterrupt* interrupt = (const ZYM_ClientInterrupt*)record;
    /* A client may register without a callback; its interrupt then ends here with no effect. */
    if (interrupt->clientCallback != NULL) {
        interrupt->clientCallback(interrupt->clientContext);
    }
}

void ZYM_FillClientRecord(ZYM_HwMgr* hwMgr, ZYM_ClientInterrupt* record,
                          ZYM_InterruptFunction handler, ZYM_InterruptFunction callback,
                          void* context)
{
    record->handler = handler;
    record->hwMgr = hwMgr;
    record->word = 0;
    record->clientCallback = callback;
    record->clientContext = context;
}

WM_Result ZYM_RegisterClientInterrupt(ZYM_HwMgr* hwMgr, ZYM_ClientInterrupt* record,
                                      uint32_t source, int withPolarity,
                                      ZYM_InterruptFunction callback, void* context)
{
    WM_Result result;
    ZYM_FillClientRecord(hwMgr, record, ZYM_ClientInterruptHandler, callback, context);
    result = withPolarity ? KIVO_RegisterInterruptWithPolarity(hwMgr->pKIVO, record, source, 0)
                          : KIVO_RegisterInterrupt(hwMgr->pKIVO, record, source);
    /* The callback runs once before this function returns, even after a failed registration, so it
       must cope with being called when no interrupt has occurred. */
    if (callback != NULL) {
        callback(context);
    }
    return result;
}

/* The SMC-to-host interrupt. */

WM_Result ZYM_RegisterSmcToHostInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptRecord* record,
                                         ZYM_InterruptFunction callback, void* context)
{
    record->callback = callback;
    record->context = context;
    /* The host's answer is dropped, so the caller can't tell from the result whether the interrupt
       is active. */
    KIVO_RegisterInterrupt(hwMgr->pKIVO, record, kSmcToHostSource);
    return WM_Result_OK;
}

WM_Result ZYM_UnregisterSmcToHostInterrupt(ZYM_HwMgr* hwMgr)
{
    if (KIVO_UnregisterInterrupt(hwMgr->pKIVO, kSmcToHostSource) != WM_Result_OK) {
        WM_WARN("(WM_Result_OK == result)", "Failed to unregister smc to host interrupt!");
    }
    return WM_Result_OK;
}
