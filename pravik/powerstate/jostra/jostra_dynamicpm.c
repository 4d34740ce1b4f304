#include "pravik/powerstate/jostra/jostra_dynamicpm.h"

#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

static const char kModule[] = "jostra_dynamicpm";

enum {
    kGeneralPMControl = 0x18F,
    kDPMOn = 1u << 0,
    kStaticPM = 1u << 1,
    kThermalProtectionOff = 1u << 2,
    kSclkPMControl = 0x191,
    kSclkPMControl2 = 0x192
};

static int DPMOn(ZYM_HwMgr* hwMgr)
{
    return (ZYM_ReadRegister(hwMgr, kGeneralPMControl) & kDPMOn) != 0;
}

ZYLJOSTRA_TASK(TF_Jostradpm_StopDPM)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, JostraSmc_ForceLowest)) != WM_Result_OK) {
        WM_Warning("WMSMC_Result_OK == result", "Could not force DPM to low.", kModule, __LINE__,
                   __func__);
    }
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, kDPMOn, 0);
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, 1u << 0);
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl2, 0, 1u << 5);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Jostradpm_StopIfDPMOff)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return DPMOn(hwMgr) ? WM_Result_OK : WM_Result_StopTable;
}

ZYLJOSTRA_TASK(TF_Jostradpm_StopIfDPMOn)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return DPMOn(hwMgr) ? WM_Result_StopTable : WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Jostradpm_EnableThermalProtection)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, kThermalProtectionOff, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Jostradpm_DisableThermalProtection)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, 0, kThermalProtectionOff);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_Jostradpm_EnableStaticPM)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, 0, kStaticPM);
    return WM_Result_OK;
}
