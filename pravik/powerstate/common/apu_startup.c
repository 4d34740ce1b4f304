/*
 * Stops at the first failing step; tearDown must cope with steps that have not run, and its own
 * result is dropped.
 */
#include "pravik/powerstate/common/apu_startup.h"

WM_Result ZYM_RunApuStartUpSteps(ZYM_HwMgr* hwMgr, const ZYM_Slot* steps, size_t count,
                                 ZYM_Slot tearDown)
{
    WM_Result result = WM_Result_OK;
    size_t i;
    for (i = 0; i < count && result == WM_Result_OK; ++i) {
        result = steps[i](hwMgr);
    }
    if (result != WM_Result_OK) {
        tearDown(hwMgr);
    }
    return result;
}
