/* Mx Loadtrim: power containment and CAC in the SMU, and the DiDt ramping of the shader blocks
 * through the pair 0x3280/0x3281. */
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmdidt.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/mx/mx_hwmgr.h"
#include "pravik/powerstate/mx/mx_smu.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

/* Turns the policy keys into power containment and CAC capabilities and provides the tasks that
   switch DiDt ramping and SMC CAC. The CAC tasks act on the capability, so the defaults must be
   initialized before they run. They also share the cacEnabled flag in the private data, which
   tells the disable task whether there is anything to undo. */
static const char kModule[] = "mx_loadtrim";

#define kPowerContainmentCap ZYM_CAP(2, 12)
#define kCacCap ZYM_CAP(2, 14)

static const WM_DidtPorts kDidtPorts = {0x80, 0x3280, 0x3281, kModule};

void ZylMx_InitializeLoadtrimDefaults(ZYM_HwMgr* hwMgr)
{
    ZYM_ClearCap(hwMgr, kPowerContainmentCap);
    ZYM_ClearCap(hwMgr, kCacCap);
    /* The CAC key is read only while power containment stays enabled, so disabling containment
       leaves CAC off whatever WM_DisableCAC holds. */
    if (ZYM_ReadKey(hwMgr, "WM_DisablePowerContainment", 0) == 0) {
        ZYM_SetCap(hwMgr, kPowerContainmentCap);
        if (ZYM_ReadKey(hwMgr, "WM_DisableCAC", 0) == 0) {
            ZYM_SetCap(hwMgr, kCacCap);
        }
    }
    WM_ReadDidtRampingCapabilities(hwMgr);
}

ZYLJOSTRA_TASK(TF_ZylMx_EnableDiDt)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_EnableDidt(hwMgr, &kDidtPorts);
}

ZYLJOSTRA_TASK(TF_ZylMx_DisableDiDt)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_DisableDidt(hwMgr, &kDidtPorts);
}

ZYLJOSTRA_TASK(TF_ZylMx_EnableSmcCac)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, kCacCap)) {
        return WM_Result_OK;
    }
    /* The flag follows the SMU's answer, so after a refused message the disable task sends
       nothing. */
    data->cacEnabled = ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_EnableCac) == WM_Result_OK;
    if (!data->cacEnabled) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to enable CAC in SMC.");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylMx_DisableSmcCac)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, kCacCap) || data->cacEnabled == 0) {
        return WM_Result_OK;
    }
    /* A refused message is only reported. The flag drops and the task answers OK either way, so a
       repeated disable returns early. */
    if (ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_DisableCac) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to send message WMSMC_MSG_DisableCAC");
    }
    data->cacEnabled = 0;
    return WM_Result_OK;
}
