#include "pravik/powerstate/common/smc_mclk_value.h"

#include "pravik/powerstate/common/wmsetup_numbers.h"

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
