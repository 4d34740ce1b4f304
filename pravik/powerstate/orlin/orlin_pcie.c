#include <stddef.h>

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

enum {
    kPciePortIndexRegister = 0xE,
    kPciePortLinkControl = 0xA4,
    kLinkGen2Supported = (1u << 23) | (1u << 24),
    kLinkTrainedGen2 = 1u << 11,
    kLinkControlDword = 0x1FD,
    kGeneralPMControl = 0x18F,
    kDynamicPCIeGen2 = 1u << 4,
    kVerificationDelay = 10,
    kRequestNone = 0,
    kRequestGen1 = 2,
    kRequestGen2 = 3
};

static uint32_t ReadLink(ZYM_HwMgr* hwMgr)
{
    return ZYM_ReadIndirectRegister(hwMgr, kPciePortIndexRegister, kPciePortLinkControl);
}

static void WriteLink(ZYM_HwMgr* hwMgr, uint32_t value)
{
    ZYM_WriteIndirectRegister(hwMgr, kPciePortIndexRegister, kPciePortLinkControl, value);
}

static int Gen2Capable(ZYM_HwMgr* hwMgr)
{
    return (ReadLink(hwMgr) & kLinkGen2Supported) == kLinkGen2Supported;
}

/* With "WM_EnableVerificationBeforePerformanceRequest" set: a pause, then 1 when the link
 * already runs gen 2. */
static int VerifiedGen2(ZYM_HwMgr* hwMgr)
{
    uint32_t verify = 1;
    KIVO_ReadRegistry(hwMgr->pKIVO, "WM_EnableVerificationBeforePerformanceRequest", &verify, 1);
    if (verify == 0) {
        return 0;
    }
    KIVO_Delay(hwMgr->pKIVO, kVerificationDelay);
    return (ReadLink(hwMgr) & kLinkTrainedGen2) != 0;
}

static WM_Result SendRequest(ZYM_HwMgr* hwMgr, uint32_t request)
{
    ZYM_StateTableRecordOf(hwMgr)->pciePerformanceRequestRegistered = request != kRequestNone;
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 10))) {
        return WM_Result_OK;
    }
    return KIVO_PCIEPerformanceRequest(hwMgr->pKIVO, request);
}

/* A registered request is withdrawn. */
static WM_Result WithdrawRequest(ZYM_HwMgr* hwMgr)
{
    if (!ZYM_StateTableRecordOf(hwMgr)->pciePerformanceRequestRegistered) {
        return WM_Result_OK;
    }
    return SendRequest(hwMgr, kRequestNone);
}

WM_Result ZylOrlin_NotifyPCIePerformanceRequest(ZYM_HwMgr* hwMgr, uint32_t request)
{
    if (VerifiedGen2(hwMgr) && request == kRequestGen1) {
        return WM_Result_OK;
    }
    if (request == kRequestGen1 || request == kRequestGen2) {
        return SendRequest(hwMgr, request);
    }
    return request == kRequestNone ? WithdrawRequest(hwMgr) : WM_Result_OK;
}

WM_Result ZylOrlin_ClearPCIePerformanceRequest(ZYM_HwMgr* hwMgr)
{
    VerifiedGen2(hwMgr);
    return WithdrawRequest(hwMgr);
}

ZYLJOSTRA_TASK(TF_ZylOrlin_ClearPCIePerformanceRequest)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_StateTableRecordOf(hwMgr)->pciePerformanceRequestRegistered = 0;
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_AdvertisePCIeGen2)
{
    uint32_t verify = 1;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    KIVO_PCIENotifyDeviceReady(hwMgr->pKIVO);
    if (Gen2Capable(hwMgr)) {
        return WM_Result_OK;
    }
    KIVO_ReadRegistry(hwMgr->pKIVO, "WM_EnableVerificationBeforePerformanceRequest", &verify, 1);
    if (verify != 0) {
        KIVO_Delay(hwMgr->pKIVO, kVerificationDelay);
    }
    SendRequest(hwMgr, kRequestGen2);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_EnableDynamicPCIeGen2)
{
    const uint32_t bootInGen2 = ZYM_DpmRecordOf(hwMgr)->bootInGen2;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (Gen2Capable(hwMgr)) {
        uint32_t link;
        if (!bootInGen2) {
            ZYM_ChangeRegisterBits(hwMgr, kLinkControlDword, 0xF2u, 0x0Du);
        }
        link = ReadLink(hwMgr);
        WriteLink(hwMgr, (link & ~0x2000u) | 0x201001u);
        KIVO_Delay(hwMgr->pKIVO, kVerificationDelay);
        link = ReadLink(hwMgr);
        WriteLink(hwMgr, (link & ~0x202000u) | 0x1001u);
    }
    if (!bootInGen2 && !VerifiedGen2(hwMgr)) {
        SendRequest(hwMgr, kRequestGen1);
    }
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, 0, kDynamicPCIeGen2);
    return WM_Result_OK;
}

static uint32_t WantsGen2(const ZYM_PowerState* state)
{
    return cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf(state))->high.pcieGen2 != 0;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_RequestPCIeGen2BeforeStateChange)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (pair != NULL && WantsGen2(pair->newState) && !WantsGen2(pair->currentState)) {
        ZylOrlin_NotifyPCIePerformanceRequest(hwMgr, kRequestGen2);
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_RequestPCIeGen1AfterStateChange)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (pair != NULL && WantsGen2(pair->currentState) && !WantsGen2(pair->newState)) {
        ZylOrlin_NotifyPCIePerformanceRequest(hwMgr, kRequestGen1);
    }
    return WM_Result_OK;
}
