/*
 * Decides whether a state change needs new QVX clocks and at which of two moments to ask the host
 * for them. A caller invokes it on both sides of the engine clock change with the same record, and
 * at most one of the calls reaches the host, whose result is returned.
 */
#include "pravik/powerstate/common/wmsetup_qvx.h"

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "wmsetup_qvx";

WM_Result ZYM_ChangeQvxClocks(ZYM_HwMgr* hwMgr, const ZYM_QvxChange* change, int before)
{
    const ZYM_QvxClocks* current = &change->currentClocks;
    const ZYM_QvxClocks* next = &change->newClocks;
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 14)) || (next->VCLK == 0 && next->DCLK == 0) ||
        (next->VCLK == current->VCLK && next->DCLK == current->DCLK)) {
        return WM_Result_OK;
    }
    /* The flag is compared with a truth value, so it must be exactly 0 or 1. An engine clock going
       from 80000 to 30000 acts in the call with 1; a rise or an equal clock acts in the call with
       0. */
    if ((change->newEngineClock < change->currentEngineClock) != before) {
        return WM_Result_OK;
    }
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information,
                  before ? "SetQVXClocksBeforeSetEngClock: Curr->SCLK=%d, VCLK=%d, DCLK=%d  "
                           "New->SCLK=%d, VCLK=%d, DCLK=%d\n"
                         : "SetQVXClocksAfterSetEngClock: Curr->SCLK=%d, VCLK=%d, DCLK=%d  "
                           "New->SCLK=%d, VCLK=%d, DCLK=%d\n",
                  (int)change->currentEngineClock, (int)current->VCLK, (int)current->DCLK,
                  (int)change->newEngineClock, (int)next->VCLK, (int)next->DCLK);
    return KIVO_SetupQvxClocks(hwMgr->pKIVO, next->VCLK, next->DCLK);
}
