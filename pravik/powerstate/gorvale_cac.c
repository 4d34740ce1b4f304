#include "pravik/powerstate/gorvale_cac.h"

#include <stddef.h>

#include "pravik/powerstate/gorvale_cacleakage.h"
#include "pravik/powerstate/gorvale_smc.h"
#include "pravik/powerstate/host.h"
#include "pravik/powerstate/processwmtables.h"
#include "pravik/powerstate/wattmode.h"
#include "pravik/powerstate/wmclockwords.h"
#include "pravik/powerstate/zym_frontend.h"

static const char kModule[] = "gorvale_hwmgr";

#define REPORT(condition, message) \
    WM_AssertionFailed(condition, message, kModule, __LINE__, __func__)

#define CAP_POWER_CONTAINMENT ZYM_CAP(2, 12)
#define CAP_CAC ZYM_CAP(2, 14)
#define CAP_DTE ZYM_CAP(2, 24)

enum { kTdpLimits2Offset = 168 };

static ZylGorvalePrivateData* Data(ZYM_HwMgr* hwMgr)
{
    return ZylGorvale_PrivateDataOf(hwMgr);
}

static uint32_t BigEndian(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

/* The SPLL divider table. */

static WM_Result SpllWordsOf(ZYM_HwMgr* hwMgr, uint32_t engineClock, uint32_t words[4])
{
    GorvaleSmcSclkValue sclk = {0, 0, 0, 0, 0, 0, 0};
    const WM_Result result = ZylGorvale_CalculateSCLKParams(hwMgr, engineClock, &sclk);
    words[0] = BigEndian(sclk.vCG_SPLL_FUNC_CNTL);
    words[1] = BigEndian(sclk.vCG_SPLL_FUNC_CNTL_3);
    words[2] = BigEndian(sclk.vCG_SPLL_SPREAD_SPECTRUM);
    words[3] = BigEndian(sclk.vCG_SPLL_SPREAD_SPECTRUM_2);
    return result;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_InitSmcSpllTable)
{
    const ZylGorvalePrivateData* data = Data(hwMgr);
    const WM_SpllTableTarget target = {kModule, data->loadtrim.spllTableStart, data->smcRamLimit,
                                       SpllWordsOf, Gorvale_CopyBytesToSmc};
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_InitSmcSpllTable(hwMgr, &target);
}

/* The DTE table. */

static WM_Result UploadDteTable(ZYM_HwMgr* hwMgr)
{
    const ZylGorvalePrivateData* data = Data(hwMgr);
    uint8_t table[ZylGorvale_SmcDteTableSize];
    const WM_Result result = ZylGorvale_BuildDteTable(data->dteData, table);
    if (result != WM_Result_OK) {
        return result;
    }
    return Gorvale_CopyBytesToSmc(hwMgr, data->dteConfigurationStart, table,
                                  ZylGorvale_SmcDteTableSize, data->smcRamLimit);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_InitializeSmcDteTables)
{
    WM_Result result;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (Data(hwMgr)->dteData == NULL) {
        REPORT("(NULL != pDteData)", "Invalid DTE table, disabling DTE!");
        ZYM_ClearCap(hwMgr, CAP_DTE);
    }
    if (!ZYM_IsCapSet(hwMgr, CAP_DTE)) {
        return WM_Result_OK;
    }
    result = UploadDteTable(hwMgr);
    if (result != WM_Result_OK && Data(hwMgr)->dteData->K != 0) {
        REPORT("(WM_Result_OK == result)", "Failed to initialze DTE tables, disabling DTE!");
        ZYM_ClearCap(hwMgr, CAP_DTE);
    }
    return result;
}

/* The TDP words. */

ZYLJOSTRA_TASK(TF_ZylGorvale_PopulateSmcTDPLimits_2)
{
    const ZylGorvalePrivateData* data = Data(hwMgr);
    const uint32_t nearTdp = hwMgr->platformDescriptor.nearTDPLimitAdjusted;
    const uint32_t words[2] = {
        BigEndian(nearTdp * 1000),
        BigEndian(data->loadtrim.tdpSafeLimitPercent * nearTdp / 100 * 1000)};
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, CAP_POWER_CONTAINMENT)) {
        return WM_Result_OK;
    }
    return Gorvale_CopyBytesToSmc(hwMgr, data->stateTableStart + kTdpLimits2Offset,
                                  (const uint8_t*)words, (uint32_t)sizeof words, data->smcRamLimit);
}

/* The switches. */

/* QVX Loadtrim off and a new state with both QVX clocks. */
static int QvxException(ZYM_HwMgr* hwMgr, const void* input)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    const ZylGorvalePowerState* state;
    if (pair == NULL || !Data(hwMgr)->loadtrim.disableQvxLoadtrim) {
        return 0;
    }
    state = ZylGorvale_ConstStateOf(pair->newState);
    return state->QvxClocks.VCLK != 0 && state->QvxClocks.DCLK != 0;
}

static int Sent(ZYM_HwMgr* hwMgr, uint32_t message)
{
    return Gorvale_SendMessageResult(hwMgr, message) == WM_Result_OK;
}

/* The message; enabled = whether it answered 1, else the failure reported and 2. */
static WM_Result SendEnable(ZYM_HwMgr* hwMgr, uint32_t message, uint32_t* enabled,
                            const char* failure)
{
    *enabled = (uint32_t)Sent(hwMgr, message);
    if (!*enabled) {
        REPORT("(WMSMC_Result_OK == smc_result)", failure);
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_EnablePowerContainment)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (!ZYM_IsCapSet(hwMgr, CAP_POWER_CONTAINMENT) || QvxException(hwMgr, input)) {
        return WM_Result_OK;
    }
    return SendEnable(hwMgr, GorvaleSmc_EnablePowerContainment,
                      &Data(hwMgr)->loadtrim.powerContainmentEnabledInSmc,
                      "Failed to enable Power Containment in SMC.");
}

ZYLJOSTRA_TASK(TF_ZylGorvale_DisablePowerContainment)
{
    ZylGorvaleLoadtrimSettings* loadtrim = &Data(hwMgr)->loadtrim;
    WM_Result result = WM_Result_OK;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, CAP_POWER_CONTAINMENT) || !loadtrim->powerContainmentEnabledInSmc) {
        return WM_Result_OK;
    }
    if (!Sent(hwMgr, GorvaleSmc_DisablePowerContainment)) {
        REPORT("(WMSMC_Result_OK == smc_result)", "Failed to disable Power Containment in SMC.");
        result = WM_Result_Failed;
    }
    loadtrim->powerContainmentEnabledInSmc = 0;
    return result;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_EnableSmcCac)
{
    ZylGorvaleLoadtrimSettings* loadtrim = &Data(hwMgr)->loadtrim;
    WM_Result result;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (!ZYM_IsCapSet(hwMgr, CAP_CAC) || QvxException(hwMgr, input)) {
        return WM_Result_OK;
    }
    if (loadtrim->enableCacLongTermAverage && !Sent(hwMgr, GorvaleSmc_EnableLongTermAverage)) {
        REPORT("(WMSMC_Result_OK == smc_result)",
               "Failed to enable CAC long term average, disabling LTA.");
        loadtrim->enableCacLongTermAverage = 0;
    }
    result = SendEnable(hwMgr, GorvaleSmc_EnableCac, &loadtrim->cacEnabledInSmc,
                        "Failed to enable CAC in SMC.");
    if (ZYM_IsCapSet(hwMgr, CAP_DTE) && !Sent(hwMgr, GorvaleSmc_EnableDte)) {
        REPORT("(WMSMC_Result_OK == smc_result)", "Failed to enable DTE in SMC.");
    }
    return result;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_DisableSmcCac)
{
    ZylGorvaleLoadtrimSettings* loadtrim = &Data(hwMgr)->loadtrim;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, CAP_CAC) || !loadtrim->cacEnabledInSmc) {
        return WM_Result_OK;
    }
    if (ZYM_IsCapSet(hwMgr, CAP_DTE) && !Sent(hwMgr, GorvaleSmc_DisableDte)) {
        REPORT("(((uint8_t)0x01) == smc_result)", "Failed to send message WMSMC_MSG_DisableDTE");
    }
    if (!Sent(hwMgr, GorvaleSmc_DisableCac)) {
        REPORT("(((uint8_t)0x01) == smc_result)", "Failed to send message WMSMC_MSG_DisableCAC");
    }
    loadtrim->cacEnabledInSmc = 0;
    if (loadtrim->enableCacLongTermAverage && !Sent(hwMgr, GorvaleSmc_DisableLongTermAverage)) {
        REPORT("(((uint8_t)0x01) == smc_result)",
               "Failed to send message WMSMC_CACLongTermAvgDisable");
    }
    return WM_Result_OK;
}
