#include "pravik/powerstate/common/smc_mclk_value.h"

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"

static const char kModule[] = "smc_mclk_value";

enum { kMemoryTiming = 0xA99, kFullPostDivider = 1u << 27 };

void ZYM_SavedMclkValue(const uint32_t* savedImages, uint32_t memoryClock, ZYM_SmcMclkValue* value)
{
    value->vMPLL_AD_FUNC_CNTL = savedImages[0];
    value->vMPLL_AD_FUNC_CNTL_2 = savedImages[1];
    value->vMPLL_DQ_FUNC_CNTL = savedImages[2];
    value->vMPLL_DQ_FUNC_CNTL_2 = savedImages[3];
    value->vMCLK_PWRMGT_CNTL = savedImages[4];
    value->vDLL_CNTL = savedImages[5];
    value->vMPLL_SS1 = savedImages[6];
    value->vMPLL_SS2 = savedImages[7];
    value->mclk_value = memoryClock;
}

void ZYM_SwapMclkValue(ZYM_SmcMclkValue* value)
{
    value->vMPLL_AD_FUNC_CNTL = ZYM_ByteSwap32(value->vMPLL_AD_FUNC_CNTL);
    value->vMPLL_AD_FUNC_CNTL_2 = ZYM_ByteSwap32(value->vMPLL_AD_FUNC_CNTL_2);
    value->vMPLL_DQ_FUNC_CNTL = ZYM_ByteSwap32(value->vMPLL_DQ_FUNC_CNTL);
    value->vMPLL_DQ_FUNC_CNTL_2 = ZYM_ByteSwap32(value->vMPLL_DQ_FUNC_CNTL_2);
    value->vMCLK_PWRMGT_CNTL = ZYM_ByteSwap32(value->vMCLK_PWRMGT_CNTL);
    value->vDLL_CNTL = ZYM_ByteSwap32(value->vDLL_CNTL);
    value->vMPLL_SS1 = ZYM_ByteSwap32(value->vMPLL_SS1);
    value->vMPLL_SS2 = ZYM_ByteSwap32(value->vMPLL_SS2);
    value->mclk_value = ZYM_ByteSwap32(value->mclk_value);
}

void ZYM_AcpiMclkValue(const uint32_t* savedImages, uint32_t gddr5, ZYM_SmcMclkValue* mclk)
{
    ZYM_SmcMclkValue value;
    ZYM_SavedMclkValue(savedImages, 0, &value);
    value.vMPLL_AD_FUNC_CNTL &= ~(1u << 31);
    value.vMPLL_AD_FUNC_CNTL_2 |= 1u << 24 | 1u << 25;
    if (gddr5) {
        value.vMPLL_DQ_FUNC_CNTL &= ~(1u << 31);
    }
    value.vMPLL_DQ_FUNC_CNTL_2 |= 1u << 19 | 1u << 24 | 1u << 25;
    value.vMCLK_PWRMGT_CNTL = (value.vMCLK_PWRMGT_CNTL & ~0xFF00u) | 0xFF0000u;
    value.vDLL_CNTL |= 0xFF000000u;
    ZYM_SwapMclkValue(&value);
    *mclk = value;
}

WM_Result ZYM_PopulateSmcMclkValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock, ZYM_SmcMclkValue* value,
                                   uint32_t strobe, uint32_t dllOn, ZYM_DllSpeedFunction dllSpeed)
{
    const ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    WM_VantaCtrl_MemoryClockDividers dividers;
    uint32_t postDivider;
    uint32_t bias;
    const WM_Result result =
        WM_VantaCtrl_ComputeMemoryClockDividers(hwMgr, memoryClock, strobe, &dividers);
    if (result != WM_Result_OK) {
        WM_REPORT("WM_Result_OK == result",
                  "Error retrieving Memory Clock dividers (AD) from VBIOS.");
        return result;
    }
    postDivider = dividers.postDivider;
    if (strobe == 0 && (ZYM_ReadRegister(hwMgr, kMemoryTiming) & kFullPostDivider) != 0) {
        postDivider = 1;
    }
    bias =
        WM_MpllBias(WM_VantaCtrl_GetMemoryReferenceClock(hwMgr), WM_MpllFeedbackInteger(&dividers));
    ZYM_SavedMclkValue(&data->savedClockRegisters[ZYM_Saved189], memoryClock, value);
    value->vMPLL_AD_FUNC_CNTL = WM_MpllFunctionControl(value->vMPLL_AD_FUNC_CNTL & 0xC0000000u,
                                                       &dividers, postDivider, bias);
    value->vMPLL_AD_FUNC_CNTL_2 =
        (value->vMPLL_AD_FUNC_CNTL_2 & ~(1u << 29)) | (dividers.vcoMode & 1u) << 29;
    if (data->gddr5) {
        value->vMPLL_DQ_FUNC_CNTL = WM_MpllFunctionControl(value->vMPLL_DQ_FUNC_CNTL & 0x40000000u,
                                                           &dividers, postDivider, bias) |
                                    (uint32_t)(strobe == 0) << 31;
        value->vMPLL_DQ_FUNC_CNTL_2 =
            (value->vMPLL_DQ_FUNC_CNTL_2 & ~(1u << 29)) | (dividers.vcoMode & 1u) << 29;
    }
    WM_MemorySpreadSpectrum(hwMgr, memoryClock, postDivider, &dividers, &value->vMPLL_SS1,
                            &value->vMPLL_SS2);
    value->vMCLK_PWRMGT_CNTL = (value->vMCLK_PWRMGT_CNTL & ~0xFF1Fu) |
                               dllSpeed(data->gddr5, memoryClock) | (dllOn ? 0xFF00u : 0u);
    ZYM_SwapMclkValue(value);
    return WM_Result_OK;
}
