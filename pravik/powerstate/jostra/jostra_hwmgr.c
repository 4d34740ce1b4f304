#include "pravik/powerstate/jostra/jostra_hwmgr.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/interrupt_records.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmpcielanes.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/wmsetup_qvx.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_clockgating.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

static const char kModule[] = "jostra_hwmgr";

enum {
    kPciePortIndexRegister = 0xE,
    kPciePortLinkControl = 0xA4,
    kLinkGen2Supported = (1u << 23) | (1u << 24),
    kLinkBootGen2 = 1u << 11,
    kLinkGen2Bits = (1u << 0) | (1u << 12) | (1u << 13),
    kGeneralPMControl = 0x18F,
    kDPMOn = 1u << 0,
    kDynamicPCIeGen2 = 1u << 4,
    kProfileSelectShift = 6,
    kProfileSelect = 3u << kProfileSelectShift,
    kVoltageControl = 1u << 10,
    kBackBias = 1u << 18,
    kThermalProtectCounter = 0x190,
    kSclkPMControl = 0x191,
    kTrendDetection = 1u << 5,
    kTrendMode = 1u << 6,
    kDynamicClockGating = 1u << 7,
    kClockGatingReset = 1u << 8,
    kDword184 = 0x184,
    kReferenceSelect = 0x198,
    kFixedReference = 1u << 8,
    kReferenceDivideBy4 = 1u << 9,
    kProfileRegister = 0x19E,
    kActivity = 0x19A,
    kActivityValid = 1u << 16,
    kVotingRights = 0x1A4,
    kFirstTrendCoefficient = 0x1A5,
    kSamplePeriod = 0x1B4,
    kGfxIdleThreshold = 0x1B6,
    kStaticScreenThreshold = 0x1BA,
    kThermalControl = 0x1CB,
    kThrottlePolarityInverted = 1u << 25,
    kPowerSourcePolarity = 1u << 26,
    kGpioPins = 0x5E9,
    kACDCPin = 1u << 5,
    kExternalThermalPin = 1u << 17,
    kThrottlePin = 1u << 19,
    kPowerSourceStatus = 0x50,
    kPowerSourceBit = 1u << 18,
    kMemoryConfiguration = 0x9D8,
    kMemoryType = 0xA80,
    kGDDR5 = 5,
    kCgcgDummyRead = 0x263E,
    kSoftReferenceClock = 0x00,
    kSoftRevision10 = 0x08,
    kSoftBackBiasTime = 0x0C,
    kSoftVoltageTime = 0x10,
    kSoftSettleTime = 0x2C,
    kMinimumPowerEnter = 0x51,
    kMinimumPowerExit = 0x52,
    kMinimumPowerPolls = 3000
};

/* Interrupt sources. */
#define kThrottleSource 0x80000020u
#define kPowerSourceSource 0xFF00004Eu

/* Values. */

uint32_t ZylJostra_GetReferenceClock(ZYM_HwMgr* hwMgr)
{
    const uint32_t select = ZYM_ReadRegister(hwMgr, kReferenceSelect);
    uint32_t reference;
    if ((select & kFixedReference) != 0) {
        return 1000;
    }
    reference = WM_VantaCtrl_GetReferenceClock(hwMgr);
    return (select & kReferenceDivideBy4) != 0 ? reference / 4 : reference;
}

WM_Result ZylIlvar_PopulateSCLKValue(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                     ZYM_SmcSclkValue* value)
{
    const ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    const uint32_t* saved = data->savedClockRegisters;
    const uint32_t reference = ZylJostra_GetReferenceClock(hwMgr);
    WM_VantaCtrl_EngineClockDividers dividers;
    uint64_t fbdiv;
    const WM_Result result = WM_VantaCtrl_ComputeEngineClockDividers(hwMgr, engineClock, &dividers);
    if (result != WM_Result_OK) {
        WM_REPORT("result == WM_Result_OK", "Error retrieving Engine Clock dividers from VBIOS.");
        return result;
    }
    if (reference == 0) {
        WM_REPORT("(0 != referenceClock)", "Error retrieving Engine Clock dividers from VBIOS.");
        return WM_Result_Failed;
    }
    fbdiv = WM_SpllFeedbackDivider(engineClock, &dividers, reference);
    value->vCG_SPLL_FUNC_CNTL = (saved[ZYM_Saved180] & 0xF80FFC0Fu) |
                                (dividers.referenceDivider & 0x3Fu) << 4 |
                                (dividers.postDivider & 0x7Fu) << 20;
    value->vCG_SPLL_FUNC_CNTL_2 = (saved[ZYM_Saved181] & ~0x1FFu) | 2u;
    value->vCG_SPLL_FUNC_CNTL_3 =
        (saved[ZYM_Saved182] & 0xFC000000u) | ((uint32_t)fbdiv & 0x3FFFFFFu) | 1u << 28;
    value->vCG_SPLL_SPREAD_SPECTRUM = saved[ZYM_Saved1E4];
    value->vCG_SPLL_SPREAD_SPECTRUM_2 = saved[ZYM_Saved1E5];
    WM_EngineSpreadSpectrum(hwMgr, engineClock, reference, &dividers, fbdiv,
                            &value->vCG_SPLL_SPREAD_SPECTRUM, &value->vCG_SPLL_SPREAD_SPECTRUM_2);
    value->sclk_value = engineClock;
    value->vCG_SPLL_FUNC_CNTL = ZYM_ByteSwap32(value->vCG_SPLL_FUNC_CNTL);
    value->vCG_SPLL_FUNC_CNTL_2 = ZYM_ByteSwap32(value->vCG_SPLL_FUNC_CNTL_2);
    value->vCG_SPLL_FUNC_CNTL_3 = ZYM_ByteSwap32(value->vCG_SPLL_FUNC_CNTL_3);
    value->vCG_SPLL_SPREAD_SPECTRUM = ZYM_ByteSwap32(value->vCG_SPLL_SPREAD_SPECTRUM);
    value->vCG_SPLL_SPREAD_SPECTRUM_2 = ZYM_ByteSwap32(value->vCG_SPLL_SPREAD_SPECTRUM_2);
    value->sclk_value = ZYM_ByteSwap32(value->sclk_value);
    return WM_Result_OK;
}

uint8_t ZylJostra_CalculateMemoryRefreshRate(ZYM_HwMgr* hwMgr, uint32_t engineClock)
{
    const uint32_t rows = 1u << (((ZYM_ReadRegister(hwMgr, kMemoryConfiguration) >> 3) & 7u) + 10);
    const uint32_t rate = 1u << ((ZYM_ReadRegister(hwMgr, kMemoryType) & 3u) + 3);
    return (uint8_t)(((engineClock * rate * 10) / rows - 32) >> 6);
}

WM_Result ZylJostra_PopulateActivityThresholds(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* state,
                                               uint32_t activityThreshold[ZylJostra_LevelCount])
{
    const ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    const int64_t ah = data->activityHysteresis;
    const int64_t rlp = data->raisingLowPercent;
    const int64_t rmp = data->raisingMediumPercent;
    const int64_t lhp = data->loweringHighPercent;
    const int64_t lmp = data->loweringMediumPercent;
    const int64_t low = state->low.engineClock;
    const int64_t medium = state->medium.engineClock;
    const int64_t high = state->high.engineClock;
    const int64_t aN = (ah - rlp) * low + lmp * medium;
    const int64_t aD = (100 - rlp) * low + lmp * medium;
    const int64_t bN = (ah - rmp) * medium + lhp * high;
    const int64_t bD = (100 - rmp) * medium + lhp * high;
    uint32_t l1, r0, l2, r1;
    if (aD == 0 || bD == 0) {
        WM_REPORT("(0 != denominator)", "Invalid activity thresholds.");
        return WM_Result_Failed;
    }
    l1 = (uint8_t)(lmp - lmp * aN / aD);
    r0 = (uint8_t)(rlp + (100 - rlp) * aN / aD);
    l2 = (uint8_t)(lhp - lhp * bN / bD);
    r1 = (uint8_t)(rmp + (100 - rmp) * bN / bD);
    activityThreshold[0] = ZYM_ByteSwap32((r0 * data->bsp / 200) & 0xFFFFu);
    activityThreshold[1] =
        ZYM_ByteSwap32(((r1 * data->bsp / 200) & 0xFFFFu) | (l1 * data->bsp / 200) << 16);
    activityThreshold[2] =
        ZYM_ByteSwap32(((100 * data->pbsp / 200) & 0xFFFFu) | (l2 * data->pbsp / 200) << 16);
    return WM_Result_OK;
}

void ZylJostra_PopulateSamplePeriods(ZYM_HwMgr* hwMgr, uint32_t samplePeriod[ZylJostra_LevelCount])
{
    const ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    samplePeriod[0] = ZYM_ByteSwap32(data->samplePeriodWord);
    samplePeriod[1] = ZYM_ByteSwap32(data->samplePeriodWord);
    samplePeriod[2] = ZYM_ByteSwap32(data->highSamplePeriodWord);
}

WM_Result ZylJostra_WriteSoftRegister(ZYM_HwMgr* hwMgr, uint16_t offset, uint32_t value)
{
    const ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    return jostra_WriteSmcSramDword(hwMgr, (uint16_t)(data->softRegisterStart + offset), value,
                                    data->smcRamLimit);
}

WM_Result ZylJostra_ProgramTimingSoftRegisters(ZYM_HwMgr* hwMgr)
{
    const uint32_t reference = ZylJostra_GetReferenceClock(hwMgr);
    uint32_t voltageTime = 1000;
    uint32_t backBiasTime = 0;
    WM_Result result;
    WM_Result first;
    if (WM_Tables_GetResponseTimes(hwMgr, &voltageTime, &backBiasTime) != WM_Result_OK) {
        voltageTime = 1000;
        backBiasTime = 0;
    }
    voltageTime = voltageTime != 0 ? voltageTime : 1000;
    backBiasTime = backBiasTime != 0 ? backBiasTime : 1000;
    first = ZylJostra_WriteSoftRegister(hwMgr, kSoftVoltageTime, reference * voltageTime / 1600);
    result = ZylJostra_WriteSoftRegister(hwMgr, kSoftBackBiasTime, reference * backBiasTime / 1600);
    first = first != WM_Result_OK ? first : result;
    result = ZylJostra_WriteSoftRegister(hwMgr, kSoftSettleTime, reference * 15000 / 1600);
    first = first != WM_Result_OK ? first : result;
    result = ZylJostra_WriteSoftRegister(hwMgr, kSoftReferenceClock, reference * 100000 / 1600);
    first = first != WM_Result_OK ? first : result;
    if (hwMgr->hwRevision == 10) {
        result = ZylJostra_WriteSoftRegister(hwMgr, kSoftRevision10, 16);
        first = first != WM_Result_OK ? first : result;
    }
    return first;
}

/* Tasks. */

ZYLJOSTRA_TASK(TF_ZylJostra_EnableBackBias)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, 0, kBackBias);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_ProgramSamplePeriod)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    const uint32_t reference = ZylJostra_GetReferenceClock(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    WM_CalculatePeriodAndUnit(data->activitySamplingInterval, reference, 16, &data->bsp,
                              &data->bsu);
    WM_CalculatePeriodAndUnit(data->highSamplingInterval, reference, 16, &data->pbsp, &data->pbsu);
    data->samplePeriodWord = data->bsu << 16 | (data->bsp & 0xFFFFu);
    data->highSamplePeriodWord = data->pbsu << 16 | (data->pbsp & 0xFFFFu);
    ZYM_WriteRegister(hwMgr, kSamplePeriod, (data->bsu & 15u) << 16 | (data->bsp & 0xFFFFu));
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_ProgramGfxIdleThreshold)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_WriteRegisterField(hwMgr, kGfxIdleThreshold, 0xFFFFu,
                           ZYM_DpmRecordOf(hwMgr)->gfxIdleThreshold);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_ProgramTrendCoefficients)
{
    const ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    uint32_t i;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    for (i = 0; i < ZYM_TrendCoefficients; ++i) {
        ZYM_WriteRegisterField(hwMgr, kFirstTrendCoefficient + i, 0xFFFFFu,
                               (data->upTrendCoefficients[i] & 0x3FFu) |
                                   (data->downTrendCoefficients[i] & 0x3FFu) << 10);
    }
    ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, kTrendDetection,
                           data->trendDetection != 0 ? kTrendDetection : 0);
    if (data->trendDetection == 1) {
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, kTrendMode, 0);
    } else if (data->trendDetection == 2) {
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, kTrendMode);
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_ProgramThermalProtectCounter)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_WriteRegister(hwMgr, kThermalProtectCounter, ZYM_DpmRecordOf(hwMgr)->thermalProtectCounter);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_ProgramStaticScreenThreshold)
{
    const ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_WriteRegisterField(
        hwMgr, kStaticScreenThreshold, 0xFFFFFu,
        (data->staticScreenThresholdUnit & 0xFu) << 16 | (data->staticScreenThreshold & 0xFFFFu));
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_SetDword184Bit5)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kDword184, 0, 1u << 5);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_EnableVotingRights)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_WriteRegister(hwMgr, kVotingRights, ZYM_DpmRecordOf(hwMgr)->votingRightsClients);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_DisableVotingRights)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_WriteRegister(hwMgr, kVotingRights, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_EnableVoltageControl)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, 0, kVoltageControl);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_DisableDynamicPCIeGen2)
{
    const uint32_t link =
        ZYM_ReadIndirectRegister(hwMgr, kPciePortIndexRegister, kPciePortLinkControl);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if ((link & kLinkGen2Supported) != 0) {
        ZYM_WriteIndirectRegister(
            hwMgr, kPciePortIndexRegister, kPciePortLinkControl,
            ZYM_DpmRecordOf(hwMgr)->bootInGen2 ? link : link & ~(uint32_t)kLinkGen2Bits);
    }
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, kDynamicPCIeGen2, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_SaveProfileRegister)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_DpmRecordOf(hwMgr)->savedProfileRegister = ZYM_ReadRegister(hwMgr, kProfileRegister);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_RestoreProfileRegister)
{
    const uint32_t select =
        (ZYM_ReadRegister(hwMgr, kGeneralPMControl) & kProfileSelect) >> kProfileSelectShift;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (select != 0) {
        ZYM_WriteRegister(hwMgr, kProfileRegister,
                          ZYM_ReadRegister(hwMgr, kProfileRegister + select));
    }
    ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, kProfileSelect, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_DetectMemoryType)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_DpmRecordOf(hwMgr)->gddr5 = ((ZYM_ReadRegister(hwMgr, kMemoryType) >> 28) & 0xFu) == kGDDR5;
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_ReadMCUcodeVersion)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return jostra_ReadMCUcodeVersion(hwMgr, &ZYM_DpmRecordOf(hwMgr)->mcUcodeVersion);
}

ZYLJOSTRA_TASK(TF_ZylJostra_DetectPCIeGen2)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    const uint32_t link =
        ZYM_ReadIndirectRegister(hwMgr, kPciePortIndexRegister, kPciePortLinkControl);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    data->pcieGen2Capable = (link & kLinkGen2Supported) == kLinkGen2Supported;
    data->bootInGen2 = data->pcieGen2Capable && (link & kLinkBootGen2) != 0;
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylJostra_StartSMC)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    jostra_StartSmc(hwMgr);
    return jostra_StartSmcClock(hwMgr);
}

ZYLJOSTRA_TASK(TF_ZylJostra_StopSMC)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    jostra_ResetSmc(hwMgr);
    return jostra_StopSmcClock(hwMgr);
}

ZYLJOSTRA_TASK(TF_ZylJostra_ReadSMCFirmwareVersion)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return jostra_ReadSmcSramDword(hwMgr, ZYM_SmcFirmwareHeader + ZYM_SmcHeaderVersion,
                                   &data->smcFirmwareVersion, data->smcRamLimit);
}

ZYLJOSTRA_TASK(TF_ZylJostra_SetupGfxActivityInterrupts)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylJostra_SetupGfxActivityInterrupts(hwMgr, &data->gfxBusyInterrupt,
                                                &data->gfxIdleInterrupt);
}

ZYLJOSTRA_TASK(TF_ZylJostra_CleanupGfxActivityInterrupts)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylJostra_CleanupGfxActivityInterrupts(hwMgr);
}

ZYLJOSTRA_TASK(TF_ZylJostra_HaltSMC)
{
    const WM_Result result = ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, JostraSmc_Halt));
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    jostra_WaitForSmcInactive(hwMgr);
    return result;
}

ZYLJOSTRA_TASK(TF_ZylJostra_ResumeSMC)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, JostraSmc_Resume));
}

ZYLJOSTRA_TASK(TF_ZylJostra_SwitchToSwState)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, JostraSmc_SwitchToSwState));
}

ZYLJOSTRA_TASK(TF_ZylJostra_SwitchToInitialState)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, JostraSmc_SwitchToInitialState));
}

/* Two messages; the second is sent only when the first was answered. */
static WM_Result SendMessages(ZYM_HwMgr* hwMgr, uint8_t first, uint8_t second)
{
    const WM_Result result = ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, first));
    return result == WM_Result_OK ? ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, second))
                                  : result;
}

ZYLJOSTRA_TASK(TF_ZylJostra_ForceLowLevel)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return SendMessages(hwMgr, JostraSmc_ReleaseForcedLevel, JostraSmc_ForceLowest);
}

ZYLJOSTRA_TASK(TF_ZylJostra_RestrictPerformanceLevels)
{
    const uint32_t levels = hwMgr->platformDescriptor.hardwarePerformanceLevels;
    const uint16_t* count = (const uint16_t*)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (count == NULL || *count > levels) {
        WM_REPORT("(pHwMgr->platformDescriptor.hardwarePerformanceLevels >= *levels)",
                  "TF_ZylJostra_RestrictPerformanceLevels Invalid Input!");
        return WM_Result_BadInput;
    }
    if (*count == levels) {
        return SendMessages(hwMgr, 19, 66);
    }
    return SendMessages(hwMgr, JostraSmc_ReleaseForcedLevel, (uint8_t)(19 + *count));
}

/* The QVX clocks of the new state when it has some, they differ from the current state's and
 * the engine clock goes down (before) or not (after). */
static WM_Result SetQvxClocks(ZYM_HwMgr* hwMgr, const ZYM_PowerStatePair* pair, int before)
{
    const ZylJostraPowerState* current;
    const ZylJostraPowerState* next;
    ZYM_QvxChange change;
    if (pair == NULL) {
        return WM_Result_OK;
    }
    current = cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf(pair->currentState));
    next = cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf(pair->newState));
    change.currentClocks = current->QvxClocks;
    change.newClocks = next->QvxClocks;
    change.currentEngineClock = current->high.engineClock;
    change.newEngineClock = next->high.engineClock;
    return ZYM_ChangeQvxClocks(hwMgr, &change, before);
}

ZYLJOSTRA_TASK(TF_ZylJostra_SetQVXClocksBeforeSetEngClock)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return SetQvxClocks(hwMgr, (const ZYM_PowerStatePair*)input, 1);
}

ZYLJOSTRA_TASK(TF_ZylJostra_SetQVXClocksAfterSetEngClock)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return SetQvxClocks(hwMgr, (const ZYM_PowerStatePair*)input, 0);
}

ZYLJOSTRA_TASK(TF_ZylJostra_SetPCIeLaneWidth)
{
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (input == NULL) {
        return WM_Result_BadInput;
    }
    return ZylJostra_SetPCIeLaneWidth(hwMgr, *(const uint32_t*)input);
}

/* DPM event sources. */

#define kThermalControllerCap ZYM_CAP(0, 4)

WM_Result ZylJostra_EnableDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source)
{
    return ZYM_ChangeDPMEventSource(hwMgr, source, 1, kThermalControllerCap);
}

WM_Result ZylJostra_DisableDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source)
{
    return ZYM_ChangeDPMEventSource(hwMgr, source, 0, kThermalControllerCap);
}

ZYLJOSTRA_TASK(TF_ZylJostra_EnableDPMEventSource)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZYM_ChangeDPMEventSource(hwMgr, 0, 1, kThermalControllerCap);
}

ZYLJOSTRA_TASK(TF_ZylJostra_DisableDPMEventSource)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZYM_ChangeDPMEventSource(hwMgr, 0, 0, kThermalControllerCap);
}

/* Interrupts. */

WM_Result ZylJostra_RegisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                     const ZYM_InterruptCallback* callback)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    return ZYM_RegisterTemperatureInterrupts(hwMgr, &data->highTemperatureInterrupt,
                                             &data->lowTemperatureInterrupt, callback);
}

WM_Result ZylJostra_UnregisterInternalThermalInterrupt(ZYM_HwMgr* hwMgr)
{
    return ZYM_UnregisterTemperatureInterrupts(hwMgr);
}

WM_Result ZylJostra_RegisterExternalThermalInterrupt(ZYM_HwMgr* hwMgr,
                                                     ZYM_InterruptFunction callback, void* context)
{
    const ZYM_InterruptCallback record = {callback, context};
    return ZYM_RegisterExternalThermalRecord(
        hwMgr, &ZYM_DpmRecordOf(hwMgr)->externalThermalInterrupt, &record,
        hwMgr->thermalController.type == WM_ThermalController_ExternalGPIO);
}

WM_Result ZylJostra_UnregisterExternalThermalInterrupt(ZYM_HwMgr* hwMgr)
{
    return KIVO_UnregisterInterrupt(hwMgr->pKIVO, ZYM_ExternalThermalSource);
}

void ZylJostra_ThrottleInterruptHandler(void* record)
{
    ZYM_ClientInterruptHandler(record);
}

void ZylJostra_PowerSourceInterruptHandler(void* record)
{
    ZylJostra_ThrottleInterruptHandler(record);
}

WM_Result ZylJostra_RegisterThrottleInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                              void* context)
{
    ZYM_ClientInterrupt* record = &ZYM_DpmRecordOf(hwMgr)->throttleInterrupt;
    WM_Result result;
    ZYM_FillClientRecord(hwMgr, record, ZylJostra_ThrottleInterruptHandler, callback, context);
    result = KIVO_RegisterInterruptWithPolarity(hwMgr->pKIVO, record, kThrottleSource, 0);
    if (callback != NULL) {
        callback(context);
    }
    return result;
}

WM_Result ZylJostra_UnregisterThrottleInterrupt(ZYM_HwMgr* hwMgr)
{
    return KIVO_UnregisterInterrupt(hwMgr->pKIVO, kThrottleSource);
}

static int PowerSourceSignalled(ZYM_HwMgr* hwMgr)
{
    const int polarity = (ZYM_ReadRegister(hwMgr, kThermalControl) & kPowerSourcePolarity) != 0;
    const int source = (ZYM_ReadRegister(hwMgr, kPowerSourceStatus) & kPowerSourceBit) != 0;
    return polarity != source;
}

WM_Result ZylJostra_RegisterPowerSourceInterrupt(ZYM_HwMgr* hwMgr, ZYM_InterruptFunction callback,
                                                 void* context)
{
    ZYM_ClientInterrupt* record = &ZYM_DpmRecordOf(hwMgr)->powerSourceInterrupt;
    WM_Result result;
    if (!PowerSourceSignalled(hwMgr)) {
        return WM_Result_OK;
    }
    ZYM_FillClientRecord(hwMgr, record, ZylJostra_PowerSourceInterruptHandler, callback, context);
    result = KIVO_RegisterInterrupt(hwMgr->pKIVO, record, kPowerSourceSource);
    if (callback != NULL) {
        callback(context);
    }
    return result;
}

WM_Result ZylJostra_UnregisterPowerSourceInterrupt(ZYM_HwMgr* hwMgr)
{
    if (!PowerSourceSignalled(hwMgr)) {
        return WM_Result_OK;
    }
    return KIVO_UnregisterInterrupt(hwMgr->pKIVO, kPowerSourceSource);
}

/* GPIO states. */

uint32_t ZylJostra_ReadACDCGPIOState(ZYM_HwMgr* hwMgr)
{
    return (ZYM_ReadRegister(hwMgr, kGpioPins) & kACDCPin) == 0;
}

uint32_t ZylJostra_ReadExternalThermalGPIOState(ZYM_HwMgr* hwMgr)
{
    if (hwMgr->thermalController.type != WM_ThermalController_ExternalGPIO) {
        return 0;
    }
    return (ZYM_ReadRegister(hwMgr, kGpioPins) & kExternalThermalPin) == 0;
}

uint32_t ZylJostra_GetGPIOThrottleState(ZYM_HwMgr* hwMgr)
{
    const uint32_t pin = (ZYM_ReadRegister(hwMgr, kGpioPins) & kThrottlePin) != 0;
    return (ZYM_ReadRegister(hwMgr, kThermalControl) & kThrottlePolarityInverted) != 0 ? pin
                                                                                       : pin ^ 1u;
}

/* Notifications and levels. */

WM_Result ZylJostra_NotifyPowerSource(ZYM_HwMgr* hwMgr, uint32_t onAC)
{
    return onAC == 0 ? ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, 23)) : WM_Result_OK;
}

WM_Result ZylJostra_NotifyThermalEvent(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    return flag == 0 ? ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, 22)) : WM_Result_OK;
}

WM_Result ZylJostra_GetCurrentActivity(ZYM_HwMgr* hwMgr, uint32_t* percent)
{
    const uint32_t activity = ZYM_ReadRegister(hwMgr, kActivity);
    uint32_t period;
    if ((activity & kActivityValid) == 0) {
        *percent = 50;
        return WM_Result_Failed;
    }
    period = ZYM_ReadRegister(hwMgr, kSamplePeriod) & 0xFFFFu;
    *percent = period != 0 ? (activity & 0xFFFFu) * 200 / period : 0;
    return WM_Result_OK;
}

WM_Result ZylJostra_StepPerformanceLevel(ZYM_HwMgr* hwMgr, uint32_t direction, uint32_t flag)
{
    if (flag > 1) {
        return WM_Result_Failed;
    }
    if ((ZYM_ReadRegister(hwMgr, kGeneralPMControl) & kDPMOn) != 0) {
        ZYM_ChangeRegisterBits(hwMgr, kGeneralPMControl, kDPMOn, 0);
    }
    switch (direction) {
    case 1:
        return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, 24));
    case 2:
        return ZylSmuMailbox_OkResult(jostra_SendMsgToSmc(hwMgr, 25));
    default:
        return WM_Result_NotImplemented;
    }
}

static void WriteMessageByte(ZYM_HwMgr* hwMgr, uint8_t message)
{
    ZYM_WriteRegisterField(hwMgr, JostraSmc_MessageRegister, 0xFFu, message);
}

WM_Result ZylJostra_EnterMinimumPower(ZYM_HwMgr* hwMgr)
{
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 22))) {
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, kDynamicClockGating, 0);
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, kClockGatingReset);
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, kClockGatingReset, 0);
        ZYM_ReadRegister(hwMgr, kCgcgDummyRead);
    }
    WriteMessageByte(hwMgr, kMinimumPowerEnter);
    KIVO_Delay(hwMgr->pKIVO, 25000);
    return WM_Result_OK;
}

/* The SMC's answer is polled for about three seconds. */
WM_Result ZylJostra_ExitMinimumPower(ZYM_HwMgr* hwMgr)
{
    uint32_t polls = 0;
    WriteMessageByte(hwMgr, kMinimumPowerExit);
    KIVO_Delay(hwMgr->pKIVO, 7000);
    while (((ZYM_ReadRegister(hwMgr, JostraSmc_MessageRegister) >> 8) & 0xFFu) != 1) {
        if (++polls > kMinimumPowerPolls) {
            WM_REPORT("(1 == response)", "The SMC did not answer the exit from minimum power.");
            return WM_Result_Failed;
        }
        KIVO_Delay(hwMgr->pKIVO, 1000);
    }
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 22))) {
        ZYM_ChangeRegisterBits(hwMgr, kSclkPMControl, 0, kDynamicClockGating);
    }
    return WM_Result_OK;
}

WM_Result ZylJostra_SetPCIeLaneWidth(ZYM_HwMgr* hwMgr, uint32_t lanes)
{
    return WM_Pindle_SetPCIeLaneWidth(hwMgr, lanes);
}

WM_Result ZylJostra_UnInitialize(ZYM_HwMgr* hwMgr)
{
    static const char* const kReleaseFailures[ZYM_MMClockTables] = {
        "Failed to release AVP clock on memory!",  "Failed to release AVP clock off memory!",
        "Failed to release IDCT clock on memory!", "Failed to release IDCT clock off memory!",
        "Failed to release QVX clock on memory!",  "Failed to release QVX clock off memory!",
    };
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    uint32_t i;
    if (data == NULL) {
        return WM_Result_OK;
    }
    for (i = 0; i < ZYM_MMClockTables; ++i) {
        if (ZYM_DestroyTable(hwMgr, &data->mmClockTables[i]) != WM_Result_OK) {
            WM_WARN("(WM_Result_OK == result)", kReleaseFailures[i]);
        }
    }
    if (KIVO_ReleaseMemory(hwMgr->pKIVO, data) != WM_Result_OK) {
        WM_REPORT(
            "(WM_Result_OK == KIVO_ReleaseMemory(pHwMgr->pKIVO, pHwMgr->pBackEndPrivateData))",
            "Backend private data memory is not released!");
    }
    hwMgr->pBackEndPrivateData = NULL;
    return WM_Result_OK;
}
