/*
 * Builds the SMC's tables and words for CAC, DTE and TDP limits in host memory, swaps them to
 * big-endian and copies them to offsets held in the private data. Capability bits gate most tasks,
 * and a failed CAC or DTE set-up clears its bits, so later tasks that test them return OK without
 * acting. The enable tasks record the SMC's answer in the loadtrim settings, and the disable tasks
 * send messages only when that record is set. The level functions at the end fill fields of a
 * software state whose levels must match the power state's one for one.
 */
#include "pravik/powerstate/gorvale/gorvale_cac.h"

#include <stddef.h>
#include <string.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_cacleakage.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "pravik/powerstate/gorvale/gorvale_variant.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "gorvale_hwmgr";

#define CAP_POWER_CONTAINMENT ZYM_CAP(2, 12)
#define CAP_SQ_RAMPING ZYM_CAP(2, 13)
#define CAP_CAC ZYM_CAP(2, 14)
#define CAP_DTE ZYM_CAP(2, 24)

/* The second TDP offset is one word past the first, so the shorter update leaves the TDP word
   itself alone. */
enum {
    kTdpLimitsOffset = 164,
    kTdpLimits2Offset = 168,
    kCacWindowRegister = 0x22E,
    kCacWindowMask = 0xFFFFFF,
    kCacTableSize = 1064,
    kPapmWords = 6,
    /* Words 6 and 8 of the record, counting its a/b word as 0. */
    kPapmFirstValue = 5,
    kPapmSecondValue = 7
};

static ZylGorvalePrivateData* Data(ZYM_HwMgr* hwMgr)
{
    return ZylGorvale_PrivateDataOf(hwMgr);
}

/* Swaps the four bytes whatever the host's order: 0x12345678 becomes 0x78563412. Values must pass
   through here once, as a second swap undoes the first. */
static uint32_t BigEndian(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

/* Swaps the low two bytes and drops the rest: 0x1234 becomes 0x3412. Being its own inverse, it
   also reads stored fields back. */
static uint32_t BigEndian16(uint32_t value)
{
    return ((value >> 8) & 0xFFu) | ((value & 0xFFu) << 8);
}

/* The SPLL divider table. */

static WM_Result SpllWordsOf(ZYM_HwMgr* hwMgr, uint32_t engineClock, uint32_t words[4])
{
    /* Starting from zeros keeps the four words defined; the calculation's result is returned
       beside them, after they have been filled. */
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
    /* The shared builder receives the Gorvale parts as data and two callbacks: one gives the four
       register words for an engine clock, the other uploads to SMC memory. */
    const WM_SpllTableTarget target = {kModule, data->loadtrim.spllTableStart, data->smcRamLimit,
                                       SpllWordsOf, Gorvale_CopyBytesToSmc};
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_InitSmcSpllTable(hwMgr, &target);
}

/* The SMC CAC table. */

uint32_t ZylGorvale_CalculateCacWinTime(ZYM_HwMgr* hwMgr)
{
    const uint32_t xclk = ZylGorvale_GetXCLK(hwMgr);
    /* Reads the live register, so a new window must be written before the call. The largest
       product, 255 x 65535 x 100 = 1671142500, still fits 32 bits. A count of 512 with a
       multiplier of 16 and an XCLK of 10000 gives 819200 / 10000 = 81. */
    const uint32_t window = ZYM_ReadRegister(hwMgr, kCacWindowRegister);
    if (xclk == 0) {
        WM_REPORT("(0 != xclk)", "Failed to get XCLK frequency");
        return 0;
    }
    return ((window >> 16) & 0xFFu) * (window & 0xFFFFu) * 100 / xclk;
}

static void PutWord(uint8_t* table, uint32_t offset, uint32_t value)
{
    /* The offset counts bytes, and the copy avoids a word store through a byte pointer that may
       not be aligned. */
    const uint32_t word = BigEndian(value);
    memcpy(table + offset, &word, sizeof word);
}

/* The words after the leakage look-up table. */
static void FillCacTableTail(ZYM_HwMgr* hwMgr, uint32_t vmin, uint32_t step, uint8_t* table)
{
    const ZylGorvaleLoadtrimSettings* loadtrim = &Data(hwMgr)->loadtrim;
    /* Order here is the layout the SMC reads, one word each straight after the look-up table. The
       load-line slope becomes a fraction with 12 binary places: 50 gives 50 x 4096 / 100 = 2048.
       Its 16-bit mask keeps the shift within 32 bits. */
    const uint32_t words[] = {vmin,
                              step,
                              loadtrim->cacWindowTime,
                              ((hwMgr->platformDescriptor.loadLineSlope & 0xFFFFu) << 12) / 100,
                              2,
                              loadtrim->ltaWindowSize,
                              0};
    uint32_t i;
    for (i = 0; i < sizeof words / sizeof words[0]; ++i) {
        PutWord(table, ZylGorvale_LeakageTableSize + 4 * i, words[i]);
    }
    /* Four single bytes need no swap. With the two words after them, they fill the table up to its
       last byte, 1063. */
    table[1052] = loadtrim->ltsTruncate;
    table[1053] = loadtrim->shiftN;
    table[1054] = 12;
    table[1055] = loadtrim->LoadtrimData->operatingTemperature;
    PutWord(table, 1056, ZylGorvale_DteFirstTemperature);
    PutWord(table, 1060, ZylGorvale_DteTemperatureStep);
}

static WM_Result BuildCacTable(ZYM_HwMgr* hwMgr, uint8_t* table)
{
    ZylGorvaleLoadtrimSettings* loadtrim = &Data(hwMgr)->loadtrim;
    const ZylGorvaleLoadtrimData* data = loadtrim->LoadtrimData;
    const uint32_t window = ZYM_ReadRegister(hwMgr, kCacWindowRegister);
    uint32_t vmax = 0;
    uint32_t vmin = 0;
    uint32_t step;
    WM_Result result;
    /* Only the low 24 bits are replaced and the top 8 keep what was read. This comes before the
       window time is calculated, since that reads the register again. */
    ZYM_WriteRegister(hwMgr, kCacWindowRegister,
                      (window & ~(uint32_t)kCacWindowMask) | (data->cacWindow & kCacWindowMask));
    loadtrim->leakageCurrent = hwMgr->platformDescriptor.CACLeakage;
    loadtrim->cacWindowTime = ZylGorvale_CalculateCacWinTime(hwMgr);
    loadtrim->shiftN = data->shiftN;
    result = ZylGorvale_GetCacStdVoltageMaxMin(hwMgr, data->lkgeLutV0Percent, &vmax, &vmin);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Rounds up so that a remainder is not lost: a vmax of 1200 and a vmin of 900 give (300 + 31)
       / 32 = 10. */
    step = (vmax - vmin + 31) / 32;
    result = ZylGorvale_BuildLeakageTable(
        hwMgr, data, loadtrim->leakageCurrent, vmax, step,
        ZYM_IsCapSet(hwMgr, CAP_DTE) || loadtrim->driverCalculateCacLeakage, table);
    /* The tail gets the low voltage that fits the rounded step, 31 steps below vmax, and not the
       measured vmin. With 1200 and a step of 10 it is 890. */
    if (result == WM_Result_OK) {
        FillCacTableTail(hwMgr, vmax - 31 * step, step, table);
    }
    return result;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_InitializeSmcCacTables)
{
    const ZylGorvalePrivateData* data = Data(hwMgr);
    uint8_t table[kCacTableSize] = {0};
    WM_Result result;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, CAP_CAC)) {
        return WM_Result_OK;
    }
    result = BuildCacTable(hwMgr, table);
    if (result == WM_Result_OK) {
        result = Gorvale_CopyBytesToSmc(hwMgr, data->loadtrim.cacConfigTableStart, table,
                                        kCacTableSize, data->smcRamLimit);
    }
    /* Build and upload failures end alike. Power containment goes down with CAC, so the TDP,
       containment and enable tasks that test either bit later skip their work, while this task
       still returns the failure. */
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to initialze CAC tables, disabling CAC!");
        ZYM_ClearCap(hwMgr, CAP_CAC);
        WM_REPORT("(WM_Result_OK == result)",
                  "Failed to initialze CAC tables, disabling power containment!");
        ZYM_ClearCap(hwMgr, CAP_POWER_CONTAINMENT);
        return result;
    }
    return ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_XclkPer100,
                                        ZylGorvale_GetXCLK(hwMgr) / 100);
}

/* The hardware CAC manager. */

WM_Result ZylGorvale_ProgramCACConfigRegisters(ZYM_HwMgr* hwMgr,
                                               const ZylGorvaleCacConfigReg* table)
{
    /* A missing table is a failure here, which lets the hardware CAC task pass its three pointers
       on without testing them. */
    if (table == NULL) {
        WM_REPORT("(NULL != pTable)", "Invalid CAC Config register table.");
        return WM_Result_Failed;
    }
    /* The end marker in the offset field is the only bound, so a table must carry one, even if it
       has no other entry. */
    for (; table->offset != ZylGorvale_CacConfigEnd; ++table) {
        /* The type picks the register space for both the read and the write; mixing them would
           merge one register's bits into another. */
        const int indirect = table->type == (uint32_t)ZylGorvale_CacIndirect;
        const uint32_t old = indirect ? ZylGorvale_ReadCGIndReg(hwMgr, table->offset)
                                      : ZYM_ReadRegister(hwMgr, table->offset);
        /* Bits outside the mask survive, and value bits that shift beyond it are dropped. An old
           0xABCD with mask 0xF0, shift 4 and value 3 becomes 0xAB0D | 0x30 = 0xAB3D. */
        const uint32_t value =
            (old & ~table->mask) | ((table->value << table->shift) & table->mask);
        if (indirect) {
            ZylGorvale_WriteCGIndReg(hwMgr, table->offset, value);
        } else {
            ZYM_WriteRegister(hwMgr, table->offset, value);
        }
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_InitializeHardwareCacManager)
{
    const ZylGorvaleLoadtrimSettings* loadtrim = &Data(hwMgr)->loadtrim;
    const struct {
        const ZylGorvaleCacConfigReg* table;
        const char* failure;
    } steps[] = {{loadtrim->localCacConfig, "Local CAC Config failed."},
                 {loadtrim->cacOverride, "CAC override programming failed."},
                 {loadtrim->cacWeights, "CAC Weights programming failed."}};
    uint32_t i;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, CAP_CAC) || !loadtrim->cacConfigurationRequired) {
        return WM_Result_OK;
    }
    /* The first failure ends the sequence; tables already programmed stay in the registers and the
       later ones are not written. */
    for (i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        if (ZylGorvale_ProgramCACConfigRegisters(hwMgr, steps[i].table) != WM_Result_OK) {
            WM_REPORT("(WM_Result_OK == result)", steps[i].failure);
            return WM_Result_Failed;
        }
    }
    return WM_Result_OK;
}

/* The DTE table. */

static WM_Result UploadDteTable(ZYM_HwMgr* hwMgr)
{
    const ZylGorvalePrivateData* data = Data(hwMgr);
    uint8_t table[ZylGorvale_SmcDteTableSize];
    /* The table is built completely in local memory first, so a failed build sends nothing to the
       SMC. */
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
    /* Clearing the bit makes the next test return OK, so a missing table turns the feature off
       without failing the task. It also guarantees a valid pointer where K is read below. */
    if (Data(hwMgr)->dteData == NULL) {
        WM_REPORT("(NULL != pDteData)", "Invalid DTE table, disabling DTE!");
        ZYM_ClearCap(hwMgr, CAP_DTE);
    }
    if (!ZYM_IsCapSet(hwMgr, CAP_DTE)) {
        return WM_Result_OK;
    }
    result = UploadDteTable(hwMgr);
    /* A table with K of 0 still returns its failure, but leaves the capability set and reports
       nothing here. */
    if (result != WM_Result_OK && Data(hwMgr)->dteData->K != 0) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to initialze DTE tables, disabling DTE!");
        ZYM_ClearCap(hwMgr, CAP_DTE);
    }
    return result;
}

/* The TDP words. */

/* The platform power-management words, with capability 3:8. */
static WM_Result UploadPapmParameters(ZYM_HwMgr* hwMgr)
{
    const ZylGorvalePrivateData* data = Data(hwMgr);
    const ZYM_PPMTable* ppm = hwMgr->dynamicStateInformation.ppmTable;
    uint32_t words[kPapmWords] = {0};
    /* These words are optional: without the capability or the table the caller still succeeds. */
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(3, 8)) || ppm == NULL) {
        return WM_Result_OK;
    }
    words[0] = BigEndian(ppm->values[kPapmFirstValue]);
    /* All-ones words read the same in either byte order and need no swap. */
    words[1] = 0xFFFFFFFFu;
    words[2] = 0xFFFFFFFFu;
    words[3] = BigEndian(ppm->values[kPapmSecondValue]);
    words[4] = BigEndian(95);
    words[5] = BigEndian(5);
    if (Gorvale_CopyBytesToSmc(hwMgr, data->papmParametersStart, (const uint8_t*)words,
                               (uint32_t)sizeof words, data->smcRamLimit) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to upload PAPM Configuration");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_PopulateSmcTDPLimits)
{
    const ZylGorvalePrivateData* data = Data(hwMgr);
    const ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    uint32_t tdp = 0;
    uint32_t nearTdp = 0;
    uint32_t words[3];
    WM_Result result;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, CAP_POWER_CONTAINMENT)) {
        return WM_Result_OK;
    }
    /* The limits come back through the two pointers and are used only on success. */
    result = ZylGorvale_CalculateAdjustedTDPLimits(hwMgr, platform->TDPAdjustment,
                                                   platform->TDPAdjustmentPolarity, &tdp, &nearTdp);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to calculate adjusted TDP limits\n");
        return result;
    }
    /* The words are scaled by 1000. The safe word divides by 100 before scaling, which drops the
       fraction: 80 percent of 99 is 7920 / 100 = 79, so 79000 and not 79200. */
    words[0] = BigEndian(tdp * 1000);
    words[1] = BigEndian(nearTdp * 1000);
    words[2] = BigEndian(data->loadtrim.tdpSafeLimitPercent * nearTdp / 100 * 1000);
    if (Gorvale_CopyBytesToSmc(hwMgr, data->stateTableStart + kTdpLimitsOffset,
                               (const uint8_t*)words, (uint32_t)sizeof words,
                               data->smcRamLimit) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to upload TDP limits to SMC");
        return WM_Result_Failed;
    }
    return UploadPapmParameters(hwMgr);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_PopulateSmcTDPLimits_2)
{
    const ZylGorvalePrivateData* data = Data(hwMgr);
    /* Takes the adjusted near-TDP limit already stored in the platform descriptor instead of
       calculating it, then derives both words as the full upload does. */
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
    /* Without a state pair there is no new state to look at, so the enable goes ahead. The pair
       must be tested before its state is used. */
    if (pair == NULL || !Data(hwMgr)->loadtrim.disableQvxLoadtrim) {
        return 0;
    }
    state = ZylGorvale_ConstStateOf(pair->newState);
    return state->QvxClocks.VCLK != 0 && state->QvxClocks.DCLK != 0;
}

/* Gives exactly 0 or 1, which the enable helper stores as the enabled flag. */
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
        WM_REPORT("(WMSMC_Result_OK == smc_result)", failure);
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
    /* The flag is written only when the message is sent; a skipped enable leaves the earlier
       value, which the disable task relies on. */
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
        WM_REPORT("(WMSMC_Result_OK == smc_result)", "Failed to disable Power Containment in SMC.");
        result = WM_Result_Failed;
    }
    /* Cleared even when the SMC refused, so a repeated disable sends nothing until an enable
       succeeds again. */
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
    /* A refused long-term average does not stop CAC. Clearing the setting keeps the disable task
       from switching off what never started, and later enables do not try it again. */
    if (loadtrim->enableCacLongTermAverage && !Sent(hwMgr, GorvaleSmc_EnableLongTermAverage)) {
        WM_REPORT("(WMSMC_Result_OK == smc_result)",
                  "Failed to enable CAC long term average, disabling LTA.");
        loadtrim->enableCacLongTermAverage = 0;
    }
    /* Only this answer decides the flag and the task's result. DTE is tried afterwards in either
       case, and its refusal is just reported. */
    result = SendEnable(hwMgr, GorvaleSmc_EnableCac, &loadtrim->cacEnabledInSmc,
                        "Failed to enable CAC in SMC.");
    if (ZYM_IsCapSet(hwMgr, CAP_DTE) && !Sent(hwMgr, GorvaleSmc_EnableDte)) {
        WM_REPORT("(WMSMC_Result_OK == smc_result)", "Failed to enable DTE in SMC.");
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
    /* Switches off in the reverse of the enable order: DTE, CAC, then the long-term average. Each
       refusal is reported and the sequence carries on, so the task returns OK throughout. */
    if (ZYM_IsCapSet(hwMgr, CAP_DTE) && !Sent(hwMgr, GorvaleSmc_DisableDte)) {
        WM_REPORT("(((uint8_t)0x01) == smc_result)", "Failed to send message WMSMC_MSG_DisableDTE");
    }
    if (!Sent(hwMgr, GorvaleSmc_DisableCac)) {
        WM_REPORT("(((uint8_t)0x01) == smc_result)", "Failed to send message WMSMC_MSG_DisableCAC");
    }
    loadtrim->cacEnabledInSmc = 0;
    if (loadtrim->enableCacLongTermAverage && !Sent(hwMgr, GorvaleSmc_DisableLongTermAverage)) {
        WM_REPORT("(((uint8_t)0x01) == smc_result)",
                  "Failed to send message WMSMC_CACLongTermAvgDisable");
    }
    return WM_Result_OK;
}

/* The CAC information. */

WM_Result ZylGorvale_SetCacInfo(ZYM_HwMgr* hwMgr, const uint32_t* values, uint32_t count)
{
    enum { kValues = 5 };
    uint32_t words[ZylGorvale_CacInfoCount];
    uint64_t w;
    uint32_t i;
    /* Needs at least five values; further ones are ignored. */
    if (values == NULL || count < kValues) {
        return WM_Result_BadInput;
    }
    /* Works out as values[2] x 2^32 + values[4] x 1024 + values[3]. The 64-bit cast keeps the
       upper part, and a values[4] of 2^22 or more carries into the high word. For 1, 2 and 3 in
       that order the high word is 1 and the low word 2 x 1024 + 3 = 2051. */
    w = ((((uint64_t)values[2] << 22) + values[4]) << 10) + values[3];
    words[0] = values[0];
    words[1] = values[1];
    words[2] = values[2];
    words[3] = values[3];
    words[4] = (uint32_t)(w >> 32);
    words[5] = (uint32_t)w;
    /* Slots and words are paired by index, so the slot table must keep the order in which the
       words were filled. */
    for (i = 0; i < ZylGorvale_CacInfoCount; ++i) {
        ZylGorvale_WriteSoftRegister(hwMgr, ZylGorvale_CacInfoSlots[i].softRegister, words[i]);
        KIVO_WriteRegistry(hwMgr->pKIVO, ZylGorvale_CacInfoSlots[i].key, words[i]);
    }
    return WM_Result_OK;
}

/* The levels' containment and SQ ramping fields. */

static WM_Result CheckLevels(const ZylGorvalePowerState* state,
                             const GorvaleSmcSoftwareState* smcState)
{
    /* Both level functions index the two level arrays with one counter, so equal, non-zero counts
       must hold before either loop. */
    if (state->performanceLevelCount == 0) {
        WM_REPORT("(0 != pPowerState->performanceLevelCount)", "No performance levels!");
        return WM_Result_Failed;
    }
    if (state->performanceLevelCount != smcState->levelCount) {
        WM_REPORT("(pPowerState->performanceLevelCount == pSmcState->levelCount)",
                  "Mismatched performance level count.");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

static uint32_t StdVddcOf(const GorvaleSmcPerformanceLevel* level)
{
    /* The field is already in SMC byte order, so the levels' standard voltages must be filled in
       before containment is populated. */
    return BigEndian16(level->stdVddc.value);
}

/* The lowest engine clock the level may be throttled to; 0 when the level is below the one
 * before it. */
static uint32_t ThrottledClock(const ZylGorvaleLoadtrimSettings* loadtrim,
                               const ZylGorvalePowerState* state, uint32_t i, int qvxException)
{
    /* Needs i of at least 1, since it looks at the level before. */
    const uint32_t max = state->performanceLevels[i].engineClock;
    const uint32_t prev = state->performanceLevels[i - 1].engineClock;
    const uint32_t percent = i == 1 ? loadtrim->maxPsPercentM : loadtrim->maxPsPercentH;
    const uint32_t lowest = state->performanceLevels[0].engineClock;
    uint32_t min = max;
    /* A percentage of 0, an unchanged clock or the QVX exception leaves min at max, which means no
       throttling. */
    if (percent != 0 && prev != max && !qvxException) {
        /* For level 1 the percentage acts only as a switch and the floor is the previous clock.
           Above it, 90 percent of a previous 600 gives 540. */
        min = i == 1 ? prev : (uint32_t)((uint64_t)percent * prev / 100);
    }
    /* No level may drop below level 0: with 300 there, 40 percent of 600 = 240 is raised to 300. */
    return min < lowest ? lowest : min;
}

WM_Result ZylGorvale_PopulatePowerContainmentValues(ZYM_HwMgr* hwMgr,
                                                    const ZylGorvalePowerState* state,
                                                    GorvaleSmcSoftwareState* smcState)
{
    const ZylGorvaleLoadtrimSettings* loadtrim = &Data(hwMgr)->loadtrim;
    const int qvxException =
        loadtrim->disableQvxLoadtrim && state->QvxClocks.VCLK != 0 && state->QvxClocks.DCLK != 0;
    WM_Result result;
    uint32_t i;
    if (!ZYM_IsCapSet(hwMgr, CAP_POWER_CONTAINMENT)) {
        return WM_Result_OK;
    }
    result = CheckLevels(state, smcState);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Level 0 has nothing below it to throttle to and its fields are left untouched here. A
       failure part-way leaves the levels before it already filled. */
    for (i = 1; i < state->performanceLevelCount; ++i) {
        GorvaleSmcPerformanceLevel* level = &smcState->levels[i];
        const uint32_t max = state->performanceLevels[i].engineClock;
        uint32_t min;
        if (max < state->performanceLevels[i - 1].engineClock) {
            WM_REPORT("(max_sclk >= prev_sclk)",
                      "Primary state SCLK is lower than previous state.");
            return WM_Result_Failed;
        }
        min = ThrottledClock(loadtrim, state, i, qvxException);
        /* Also guards the division below: clocks are known not to fall up to this level, so a max
           of 0 means the lowest clock and min are 0 too. */
        if (min == 0) {
            WM_REPORT("(0 != min_sclk)", "Calculated an invalid engine clock.");
            return WM_Result_Failed;
        }
        /* The throttle range as a fraction of 256: a max of 900 and a min of 540 give 360 x 256 /
           900 = 102. Equal clocks give 0. The 64-bit cast keeps the shift from overflowing. */
        level->maxPS = (uint8_t)(((uint64_t)(max - min) << 8) / max);
        level->nearTdpDec = loadtrim->nearTdpDec;
        level->aboveSafeInc = loadtrim->aboveSafeInc;
        level->belowSafeInc = loadtrim->belowSafeInc;
        /* Compares the previous level's standard voltage with this one's, both in host order, and
           swaps the ratio for the SMC. */
        level->powerEfficiencyRatio =
            (uint16_t)BigEndian16(ZylGorvale_CalculatePowerEfficiencyRatio(
                loadtrim->pwrEfficiencyRatioMargin, StdVddcOf(&smcState->levels[i - 1]),
                StdVddcOf(level)));
    }
    return WM_Result_OK;
}

WM_Result ZylGorvale_PopulateSQRampingValues(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state,
                                             GorvaleSmcSoftwareState* smcState)
{
    const uint32_t threshold = hwMgr->platformDescriptor.SQRampingThreshold;
    int ramping = ZYM_IsCapSet(hwMgr, CAP_SQ_RAMPING) != 0;
    const WM_Result result = CheckLevels(state, smcState);
    uint32_t i;
    if (result != WM_Result_OK) {
        return result;
    }
    /* Every clock is at or above 0, so a zero threshold would ramp all levels; it turns ramping
       off instead. */
    if (ramping && threshold == 0) {
        WM_REPORT("(0 != SQRampingThreshold)",
                  "Invalid threshold value, SQ power throttling will be disabled.");
        ramping = 0;
    }
    /* Runs from level 0 and writes both words whether ramping is on or not, so no level keeps
       stale throttle words. With a threshold of 800, levels at 300, 800 and 900 get off, on and
       on. */
    for (i = 0; i < state->performanceLevelCount; ++i) {
        const int on = ramping && state->performanceLevels[i].engineClock >= threshold;
        smcState->levels[i].sqPowerThrottle = BigEndian(on ? 0x3FFF0012u : 0x3FFF3FFFu);
        smcState->levels[i].sqPowerThrottle2 = BigEndian(on ? 0x781E0015u : 0x7BFF3FFFu);
    }
    return WM_Result_OK;
}
