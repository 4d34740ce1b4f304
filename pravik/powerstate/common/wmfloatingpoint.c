#include "pravik/powerstate/common/wmfloatingpoint.h"

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "wmfloatingpoint";

WM_Result ZYM_EvaluateLeakage(ZYM_HwMgr* hwMgr, double (*formula)(const void*), const void* inputs,
                              uint32_t* leakage)
{
    uint8_t floatingPointState[512];
    WM_Result result = KIVO_SaveFloatingPointState(hwMgr->pKIVO, floatingPointState);
    if (result != WM_Result_OK) {
        WM_REPORT("WM_Result_OK == result", "Failed to save Floating point state.");
        return result;
    }
    *leakage = (uint32_t)(int64_t)formula(inputs);
    result = KIVO_RestoreFloatingPointState(hwMgr->pKIVO, floatingPointState);
    if (result != WM_Result_OK) {
        WM_REPORT("WM_Result_OK == result", "Failed to restore Floating point state.");
    }
    return result;
}
