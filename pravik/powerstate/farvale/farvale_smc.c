#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/smc_firmware.h"
#include "pravik/powerstate/common/smc_gpio_debug.h"
#include "pravik/powerstate/common/smc_mclk_value.h"
#include "pravik/powerstate/common/smc_table_header.h"
#include "pravik/powerstate/common/voltage_control.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/farvale/farvale_cacleakage.h"
#include "pravik/powerstate/farvale/farvale_dynamicstate.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

static const char kModule[] = "farvale_hwmgr";

_Static_assert(sizeof(ZylFarvaleSmcLevel) == 148, "an SMC level is 148 bytes");
_Static_assert(sizeof(ZylFarvaleSmcSwState) == ZylFarvale_DriverStateSize,
               "the driver state is 2372 bytes");
_Static_assert(sizeof(ZylFarvaleSmcStateTable) == ZylFarvale_StateTableSize,
               "the SMC state table is 3028 bytes");
_Static_assert(offsetof(ZylFarvaleSmcStateTable, initialState) == 200, "initial state at 200");
_Static_assert(offsetof(ZylFarvaleSmcStateTable, driverState) == ZylFarvale_DriverStateOffset,
               "driver state at 656");
_Static_assert(offsetof(ZylFarvaleSmcLevel, vddc) == 92, "VDDC at 92");
_Static_assert(offsetof(ZylFarvaleSmcLevel, arbiterIndex) == 115, "arbiter index at 115");
_Static_assert(offsetof(ZylFarvaleSmcLevel, nearTdpDec) == 137, "DPM2 bytes at 137");
_Static_assert(sizeof(ZylFarvaleSmcMCRegisterTable) == ZylFarvale_SmcMCRegisterTableSize,
               "the SMC MC register table is 2692 bytes");

enum {
    kInternalThermalController = 15,
    kUsableOnDC = 1,
    kAcpiMCRegisterSet = 1,
    kFirstDriverMCRegisterSet = 2,
    kFirstDriverArbiterEntry = 3,
    kStrobeMode = 0x10,
    kDllControlA95 = 0xA95,
    kDllControlA96 = 0xA96,
    kMemoryTiming = 0xA99,
    kDllEnable = 1u << 1,
    kStutterControl = 0x1ACC,
    kStutterBits = 3,
    kStutterDisplays = 2,
    kSoftWatermark = 0x80,
    kSoftUnknown68 = 0x68,
    kSoftMemoryTime = 0x78,
    kSoftUnknown84 = 0x84,
    kDramTiming = 0x9DD,
    kDramTiming2 = 0x9DE,
    kArbBurst = 0xA02,
    kArbSelect = 0x96F,
    kArbSetInUse = 0x9FA,
    kFirstArbSet = 10,
    kLastArbSet = 13,
    kDriverArbSet = 11,
    kArbEntrySize = 12,
    kArbEntriesStart = 4,
    kDataRateLimit = 320
};

static uint16_t Swap16(uint16_t value)
{
    return (uint16_t)(value >> 8 | value << 8);
}

static uint32_t Swap32(uint32_t value)
{
    return ZYM_ByteSwap32(value);
}

static uint16_t RamLimit(ZYM_HwMgr* hwMgr)
{
    return ZylFarvale_PrivateDataOf(hwMgr)->jostra.smcRamLimit;
}

WM_Result ZylFarvale_WriteSoftRegister(ZYM_HwMgr* hwMgr, uint16_t offset, uint32_t value)
{
    return ZylJostra_WriteSoftRegister(hwMgr, offset, value);
}

/* Firmware and its header. */

ZYLJOSTRA_TASK(TF_ZylFarvale_UploadFirmware)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZYM_UploadSmcImage(hwMgr, &jostra_SmcLoader, ZYM_FarvaleImage);
}

static WM_Result ReadHeaderWord(ZYM_HwMgr* hwMgr, uint16_t offset, uint32_t* field)
{
    uint32_t value = 0;
    const WM_Result result = jostra_ReadSmcSramDword(
        hwMgr, (uint16_t)(ZYM_SmcFirmwareHeader + offset), &value, RamLimit(hwMgr));
    if (result == WM_Result_OK) {
        *field = value;
    }
    return result;
}

static WM_Result ReadHeaderAddress(ZYM_HwMgr* hwMgr, uint16_t offset, uint16_t* field)
{
    uint32_t value = *field;
    const WM_Result result = ReadHeaderWord(hwMgr, offset, &value);
    *field = (uint16_t)value;
    return result;
}

ZYLJOSTRA_TASK(TF_ZylFarvale_ReadFirmwareHeader)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    ZYM_DpmRecord* jostra = &data->jostra;
    const struct {
        uint16_t offset;
        uint16_t* field;
    } kAddresses[] = {
        {ZYM_SmcHeaderSoftRegisters, &jostra->softRegisterStart},
        {ZYM_SmcHeaderStateTable, &jostra->stateTableStart},
        {ZYM_SmcHeaderFanTable, &jostra->fanTableStart},
        {ZYM_SmcHeaderCacConfigTable, &data->cacConfigTableStart},
        {ZYM_SmcHeaderArbTable, &data->arbTableStart},
        {ZYM_SmcHeaderSpllTable, &data->spllTableStart},
    };
    WM_Result result = ReadHeaderWord(hwMgr, ZYM_SmcHeaderVersion, &jostra->smcFirmwareVersion);
    size_t i;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    for (i = 0; i < sizeof kAddresses / sizeof kAddresses[0]; ++i) {
        if (ReadHeaderAddress(hwMgr, kAddresses[i].offset, kAddresses[i].field) != WM_Result_OK) {
            result = WM_Result_Failed;
        }
    }
    ReadHeaderAddress(hwMgr, ZYM_SmcHeaderMCRegisterTable, &jostra->mcRegisterTableStart);
    return result == WM_Result_OK ? WM_Result_OK : WM_Result_Failed;
}

/* Voltages. */

ZYLJOSTRA_TASK(TF_ZylFarvale_ConstructVoltageTables)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZYM_ReadVoltageTables(hwMgr, &data->vddcVoltageTable,
                                 data->vddciControlledByGPIO ? &data->vddciVoltageTable : NULL);
}

WM_Result ZylFarvale_PopulateVoltageValue(const WM_VantaCtrl_VoltageTable* table, uint16_t voltage,
                                          ZYM_SmcVoltage* smcVoltage)
{
    return ZylOrlin_PopulateVoltageValue(NULL, table, voltage, smcVoltage);
}

/* The VDDC of the CAC leakage table's entry at the record's index, else the record's own. */
static void PopulateStdVoltage(ZYM_HwMgr* hwMgr, const ZYM_SmcVoltage* vddc,
                               ZylFarvaleSmcLevel* level)
{
    const ZYM_CACLeakageTable* leakage = hwMgr->dynamicStateInformation.CACLeakageTable;
    level->stdVddcIndex = vddc->index;
    if (leakage != NULL && vddc->index < leakage->count) {
        level->stdVddc = Swap16(ZYM_CACLeakageEntries(leakage)[vddc->index].vddc);
        return;
    }
    WM_WARN("FALSE", "Unable to get std_vddc from CAC Leakage Table, using vddc.");
    level->stdVddc = vddc->value;
}

static WM_Result PopulateVddc(ZYM_HwMgr* hwMgr, uint16_t vddc, ZylFarvaleSmcLevel* level)
{
    const WM_Result result = ZylFarvale_PopulateVoltageValue(
        &ZylFarvale_PrivateDataOf(hwMgr)->vddcVoltageTable, vddc, &level->vddc);
    if (result == WM_Result_OK) {
        PopulateStdVoltage(hwMgr, &level->vddc, level);
    }
    return result;
}

static WM_Result PopulateVddci(ZYM_HwMgr* hwMgr, uint16_t vddci, ZylFarvaleSmcLevel* level)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    if (!data->vddciControlledByGPIO) {
        return WM_Result_OK;
    }
    return ZylFarvale_PopulateVoltageValue(&data->vddciVoltageTable, vddci, &level->vddci);
}

static void PopulateMvdd(ZYM_HwMgr* hwMgr, uint32_t memoryClock, ZYM_SmcVoltage* mvdd)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    if (!data->mvddControl || memoryClock > data->mvddSplitFrequency) {
        mvdd->index = data->mvddHighIndex;
        mvdd->value = 0xFFFF;
    } else {
        mvdd->index = data->mvddLowIndex;
        mvdd->value = 0;
    }
}

/* Engine clock. */

WM_Result ZylFarvale_CalculateSCLKParams(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                         ZylFarvaleSclkValue* value)
{
    ZYM_SmcSclkValue words;
    const WM_Result result = ZylIlvar_PopulateSCLKValue(hwMgr, engineClock, &words);
    if (result != WM_Result_OK) {
        return result;
    }
    value->vCG_SPLL_FUNC_CNTL = words.vCG_SPLL_FUNC_CNTL;
    value->vCG_SPLL_FUNC_CNTL_2 = words.vCG_SPLL_FUNC_CNTL_2;
    value->vCG_SPLL_FUNC_CNTL_3 = words.vCG_SPLL_FUNC_CNTL_3;
    value->vCG_SPLL_FUNC_CNTL_4 = Swap32(ZylFarvale_PrivateDataOf(hwMgr)->savedSpllFuncCntl4);
    value->vCG_SPLL_SPREAD_SPECTRUM = words.vCG_SPLL_SPREAD_SPECTRUM;
    value->vCG_SPLL_SPREAD_SPECTRUM_2 = words.vCG_SPLL_SPREAD_SPECTRUM_2;
    value->sclk_value = words.sclk_value;
    return WM_Result_OK;
}

static void SavedSclkValue(const ZylFarvalePrivateData* data, uint32_t engineClock,
                           ZylFarvaleSclkValue* value)
{
    const uint32_t* saved = data->jostra.savedClockRegisters;
    value->vCG_SPLL_FUNC_CNTL = Swap32(saved[ZYM_Saved180]);
    value->vCG_SPLL_FUNC_CNTL_2 = Swap32(saved[ZYM_Saved181]);
    value->vCG_SPLL_FUNC_CNTL_3 = Swap32(saved[ZYM_Saved182]);
    value->vCG_SPLL_FUNC_CNTL_4 = Swap32(data->savedSpllFuncCntl4);
    value->vCG_SPLL_SPREAD_SPECTRUM = Swap32(saved[ZYM_Saved1E4]);
    value->vCG_SPLL_SPREAD_SPECTRUM_2 = Swap32(saved[ZYM_Saved1E5]);
    value->sclk_value = Swap32(engineClock);
}

/* Memory clock. */

static uint8_t GetDLLSpeed(uint32_t gddr5, uint32_t memoryClock)
{
    const uint32_t rate = (gddr5 ? 4u : 2u) * memoryClock / 1000u;
    if (rate >= kDataRateLimit) {
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Warning,
                      "Target MCLK greater than largest MCLK in DLLSpeed list!\n");
        return 15;
    }
    return WM_DllSpeedCode(rate);
}

WM_Result ZylFarvale_PopulateMCLKValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                       ZYM_SmcMclkValue* value, uint32_t strobe, uint32_t dllOn)
{
    return ZYM_PopulateSmcMclkValue(hwMgr, memoryClock, value, strobe, dllOn, GetDLLSpeed);
}

uint8_t ZylFarvale_GetMclkFrequencyRatio(uint32_t memoryClock, uint32_t strobe)
{
    static const WM_MclkRatioRange kNoStrobe = {65000, 135000, 60000, 5000};
    return WM_MclkFrequencyRatio(memoryClock, strobe ? &WM_StrobeRatioRange : &kNoStrobe);
}

static int StrobeMode(const ZylFarvalePrivateData* data, uint32_t memoryClock)
{
    return data->jostra.gddr5 && data->mclkStrobeModeThreshold != 0 &&
           memoryClock <= data->mclkStrobeModeThreshold;
}

static uint8_t StrobeByte(const ZylFarvalePrivateData* data, uint32_t memoryClock)
{
    const int strobe = StrobeMode(data, memoryClock);
    return (uint8_t)(ZylFarvale_GetMclkFrequencyRatio(memoryClock, (uint32_t)strobe) |
                     (strobe ? kStrobeMode : 0));
}

/* In strobe mode the DLL is on when the ratio reaches bits 16-19 of 0xA99: 0xA95 bit 1, else
 * 0xA96 bit 1. */
static uint32_t StrobeDllOn(ZYM_HwMgr* hwMgr, uint32_t memoryClock)
{
    const uint32_t control = ZylFarvale_GetMclkFrequencyRatio(memoryClock, 1) >=
                                     ((ZYM_ReadRegister(hwMgr, kMemoryTiming) >> 16) & 0xFu)
                                 ? kDllControlA95
                                 : kDllControlA96;
    return (ZYM_ReadRegister(hwMgr, control) & kDllEnable) != 0;
}

static int StutterLevel(ZYM_HwMgr* hwMgr, uint32_t memoryClock)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    uint32_t displays = 0;
    if (data->mclkStutterModeThreshold == 0 || memoryClock > data->mclkStutterModeThreshold ||
        data->qvxActive ||
        (ZYM_ReadRegister(hwMgr, kStutterControl) & kStutterBits) != kStutterBits) {
        return 0;
    }
    KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    return displays <= kStutterDisplays;
}

static int Exceeds(uint32_t threshold, uint32_t clock)
{
    return threshold != 0 && clock > threshold;
}

static WM_Result PopulateLevelMemory(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                     ZylFarvaleSmcLevel* level)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    uint32_t strobe = 1;
    uint32_t dllOn = 1;
    if (StutterLevel(hwMgr, memoryClock)) {
        level->mcFlags |= ZylFarvale_McStutter;
    }
    if (data->jostra.gddr5) {
        strobe = (uint32_t)StrobeMode(data, memoryClock);
        level->strobe = StrobeByte(data, memoryClock);
        if (Exceeds(data->mclkEdcEnableThreshold, memoryClock)) {
            level->mcFlags |= ZylFarvale_McEdcRead;
        }
        if (Exceeds(data->mclkEdcWriteEnableThreshold, memoryClock)) {
            level->mcFlags |= ZylFarvale_McEdcWrite;
        }
        if (strobe) {
            dllOn = StrobeDllOn(hwMgr, memoryClock);
        } else {
            if (Exceeds(data->mclkRttModeThreshold, memoryClock)) {
                level->mcFlags |= ZylFarvale_McRtt;
            }
            dllOn = data->mcDllState;
        }
    }
    return ZylFarvale_PopulateMCLKValue(hwMgr, memoryClock, &level->mclk.value, strobe, dllOn);
}

/* Levels and states. */

static WM_Result ConvertPerformanceLevelToSMC(ZYM_HwMgr* hwMgr,
                                              const ZylFarvalePerformanceLevel* source,
                                              ZylFarvaleSmcLevel* level)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    WM_Result result;
    level->pcieGen2 = data->jostra.pcieGen2Capable ? (uint8_t)source->pcieGen2 : 0;
    result = ZylFarvale_CalculateSCLKParams(hwMgr, source->engineClock, &level->sclk);
    if (result == WM_Result_OK) {
        result = PopulateLevelMemory(hwMgr, source->memoryClock, level);
    }
    if (result == WM_Result_OK) {
        result = PopulateVddc(hwMgr, source->vddc, level);
    }
    if (result == WM_Result_OK) {
        result = PopulateVddci(hwMgr, source->vddci, level);
    }
    PopulateMvdd(hwMgr, source->memoryClock, &level->mvdd);
    return result;
}

/* At most the levels the SMC state holds; a state with more is reported. */
static uint32_t LevelsToConvert(const ZylFarvalePowerState* state)
{
    if (state->performanceLevelCount > ZylFarvale_MaxLevels) {
        WM_REPORT("powerState->performanceLevelCount <= 16",
                  "Index of performanceLevels array out of boundary");
        return ZylFarvale_MaxLevels;
    }
    return state->performanceLevelCount;
}

WM_Result ZylFarvale_ConvertPowerStateToSMC(ZYM_HwMgr* hwMgr, const ZylFarvalePowerState* state,
                                            ZylFarvaleSmcSwState* smcState)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const uint32_t count = LevelsToConvert(state);
    const uint32_t watermark =
        (uint32_t)((uint64_t)ZylFarvale_TopEngineClock(state) * data->fastWaterMarkThreshold / 100);
    const int containment = ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 12)) != 0;
    const int dynamicTiming = ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 25)) != 0;
    uint32_t i;
    data->qvxActive = ZylFarvale_HasQvxClocks(state);
    smcState->flags = state->dcCompatible ? kUsableOnDC : 0;
    smcState->levelCount = 0;
    for (i = 0; i < count; ++i) {
        const ZylFarvalePerformanceLevel* source = &state->performanceLevels[i];
        ZylFarvaleSmcLevel* level = &smcState->levels[i];
        const WM_Result result = ConvertPerformanceLevelToSMC(hwMgr, source, level);
        if (result != WM_Result_OK) {
            return result;
        }
        level->arbiterIndex = (uint8_t)(kFirstDriverArbiterEntry + i);
        level->displayWatermark =
            (uint8_t)(containment ? source->engineClock >= watermark : i >= 2);
        level->mcRegisterSet = dynamicTiming ? (uint8_t)(kFirstDriverMCRegisterSet + i) : 0;
        level->bSP = Swap32(i + 1 == count ? data->jostra.highSamplePeriodWord
                                           : data->jostra.samplePeriodWord);
        smcState->levelCount++;
    }
    ZylFarvale_WriteSoftRegister(hwMgr, kSoftWatermark, watermark >> 9);
    ZylFarvale_PopulateDPM2Values(hwMgr, state, smcState);
    return ZylFarvale_PopulateSMCThresholds(hwMgr, state, smcState);
}

ZYLJOSTRA_TASK(TF_ZylFarvale_UploadSWState)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZylFarvaleSmcSwState* smcState;
    WM_Result result;
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    smcState =
        (ZylFarvaleSmcSwState*)KIVO_AllocateMemory(hwMgr->pKIVO, (uint32_t)sizeof *smcState, 2);
    if (smcState == NULL) {
        WM_REPORT("(NULL != smcState)", "Could not allocate space for state structure!");
        return WM_Result_Failed;
    }
    KIVO_ZeroMemory(hwMgr->pKIVO, smcState, (uint32_t)sizeof *smcState);
    result =
        ZylFarvale_ConvertPowerStateToSMC(hwMgr, ZylFarvale_ConstStateOf(pair->newState), smcState);
    if (result == WM_Result_OK) {
        result = jostra_CopyBytesToSmc(
            hwMgr, (uint16_t)(data->jostra.stateTableStart + ZylFarvale_DriverStateOffset),
            (const uint8_t*)smcState, (uint32_t)sizeof *smcState, RamLimit(hwMgr));
    }
    KIVO_ReleaseMemory(hwMgr->pKIVO, smcState);
    return result;
}

/* The state table. */

static void SetUnthrottledSq(ZylFarvaleSmcLevel* level)
{
    level->sqPowerThrottle = Swap32(0x3FFF3FFFu);
    level->sqPowerThrottle2 = Swap32(0x7BFF3FFFu);
}

static WM_Result PopulateInitialState(ZYM_HwMgr* hwMgr, const ZylFarvalePerformanceLevel* first,
                                      ZylFarvaleSmcSingleState* state)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    ZylFarvaleSmcLevel* level = &state->level;
    WM_Result result;
    SavedSclkValue(data, first->engineClock, &level->sclk);
    ZYM_SavedMclkValue(&data->jostra.savedClockRegisters[ZYM_Saved189], first->memoryClock,
                       &level->mclk.value);
    ZYM_SwapMclkValue(&level->mclk.value);
    result = PopulateVddc(hwMgr, first->vddc, level);
    if (result == WM_Result_OK) {
        result = PopulateVddci(hwMgr, first->vddci, level);
    }
    level->mvdd.index = data->mvddHighIndex;
    level->mvdd.value = 0xFFFF;
    level->bSP = Swap32(data->jostra.samplePeriodWord);
    level->pcieGen2 = (uint8_t)data->jostra.bootInGen2;
    if (data->jostra.gddr5) {
        level->strobe = StrobeByte(data, first->memoryClock);
        level->mcFlags = Exceeds(data->mclkEdcEnableThreshold, first->memoryClock)
                             ? ZylFarvale_McEdcRead | ZylFarvale_McEdcWrite
                             : 0;
    }
    level->aT = Swap32(0x0000FFFFu);
    SetUnthrottledSq(level);
    state->flags = kUsableOnDC;
    state->levelCount = 1;
    return result;
}

static void AcpiSclkValue(ZylFarvaleSclkValue* sclk)
{
    sclk->vCG_SPLL_FUNC_CNTL_2 = Swap32((Swap32(sclk->vCG_SPLL_FUNC_CNTL_2) & ~0x1FBu) | 4u);
    sclk->sclk_value = 0;
}

static WM_Result PopulateAcpiState(ZYM_HwMgr* hwMgr, ZylFarvaleSmcSingleState* state)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const ZYM_DpmRecord* jostra = &data->jostra;
    ZylFarvaleSmcLevel* level = &state->level;
    WM_Result result;
    if (jostra->acpiVddc != 0) {
        result = PopulateVddc(hwMgr, jostra->acpiVddc, level);
        level->pcieGen2 = jostra->pcieGen2Capable ? (uint8_t)jostra->acpiPcieGen2 : 0;
    } else {
        result = PopulateVddc(hwMgr, jostra->lowestVddc, level);
        level->pcieGen2 = 0;
    }
    if (result == WM_Result_OK && jostra->acpiVddci != 0) {
        result = PopulateVddci(hwMgr, jostra->acpiVddci, level);
    }
    ZYM_AcpiMclkValue(&jostra->savedClockRegisters[ZYM_Saved189], jostra->gddr5,
                      &level->mclk.value);
    AcpiSclkValue(&level->sclk);
    PopulateMvdd(hwMgr, 0, &level->mvdd);
    level->mcRegisterSet = ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 25)) ? kAcpiMCRegisterSet : 0;
    level->dpm2Flags = 0;
    level->maxPulseSkip = 0;
    level->nearTdpDec = 0;
    level->aboveSafeInc = 0;
    level->belowSafeInc = 0;
    SetUnthrottledSq(level);
    state->flags = 0;
    return result;
}

static void CopyInitialIntoDriverState(ZylFarvaleSmcStateTable* image)
{
    image->ulvState = image->initialState;
    image->driverState.flags = image->initialState.flags;
    image->driverState.levelCount = image->initialState.levelCount;
    image->driverState.levels[0] = image->initialState.level;
}

ZYLJOSTRA_TASK(TF_ZylFarvale_InitSMCTable)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    ZylFarvaleSmcStateTable* image = &data->smcStateTable;
    const ZylFarvalePowerState* state;
    WM_Result result;
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    if (input == NULL) {
        return WM_Result_BadInput;
    }
    state = ZylFarvale_ConstStateOf((const ZYM_PowerState*)input);
    KIVO_ZeroMemory(hwMgr->pKIVO, image, (uint32_t)sizeof *image);
    ZYM_PopulateSmcTableHeader(hwMgr, kInternalThermalController, data->jostra.highestVddc,
                               data->jostra.gddr5, &data->vddcVoltageTable,
                               &data->vddciVoltageTable, &image->header);
    result = PopulateInitialState(hwMgr, &state->performanceLevels[0], &image->initialState);
    if (result != WM_Result_OK) {
        WM_REPORT("WM_Result_OK == result", "Failed to initialize Boot State!");
        return result;
    }
    image->acpiState = image->initialState;
    result = PopulateAcpiState(hwMgr, &image->acpiState);
    if (result != WM_Result_OK) {
        WM_REPORT("WM_Result_OK == result", "Failed to initialize ACPI State!");
        return result;
    }
    CopyInitialIntoDriverState(image);
    result = ZylFarvale_ProgramMemoryTimingParameters(hwMgr, state, 0);
    if (result != WM_Result_OK) {
        WM_REPORT("WM_Result_OK == result", "Failed to Write ARB settings for the initial state.");
        return result;
    }
    return jostra_CopyBytesToSmc(hwMgr, data->jostra.stateTableStart, (const uint8_t*)image,
                                 (uint32_t)sizeof *image, RamLimit(hwMgr));
}

/* The SPLL divider table. */

static WM_Result SpllWordsOf(ZYM_HwMgr* hwMgr, uint32_t engineClock, uint32_t words[4])
{
    ZylFarvaleSclkValue sclk = {0, 0, 0, 0, 0, 0, 0};
    const WM_Result result = ZylFarvale_CalculateSCLKParams(hwMgr, engineClock, &sclk);
    words[0] = Swap32(sclk.vCG_SPLL_FUNC_CNTL);
    words[1] = Swap32(sclk.vCG_SPLL_FUNC_CNTL_3);
    words[2] = Swap32(sclk.vCG_SPLL_SPREAD_SPECTRUM);
    words[3] = Swap32(sclk.vCG_SPLL_SPREAD_SPECTRUM_2);
    return result;
}

WM_Result ZylFarvale_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint32_t start, const uint8_t* bytes,
                                    uint32_t size, uint32_t limit)
{
    return jostra_CopyBytesToSmc(hwMgr, (uint16_t)start, bytes, size, (uint16_t)limit);
}

ZYLJOSTRA_TASK(TF_ZylFarvale_InitSmcSpllTable)
{
    const WM_SpllTableTarget target = {kModule, ZylFarvale_PrivateDataOf(hwMgr)->spllTableStart,
                                       RamLimit(hwMgr), SpllWordsOf, ZylFarvale_CopyBytesToSmc};
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return WM_InitSmcSpllTable(hwMgr, &target);
}

/* Soft registers. */

ZYLJOSTRA_TASK(TF_ZylFarvale_ProgramSoftRegisters)
{
    const uint32_t xclk = ZylFarvale_GetXclk(hwMgr);
    WM_Result first = ZylFarvale_WriteSoftRegister(hwMgr, kSoftUnknown68, 1);
    WM_Result result;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    result = ZylJostra_ProgramTimingSoftRegisters(hwMgr);
    first = first != WM_Result_OK ? first : result;
    result = ZylFarvale_WriteSoftRegister(hwMgr, kSoftMemoryTime, xclk * 460 / 100);
    first = first != WM_Result_OK ? first : result;
    result = ZylFarvale_WriteSoftRegister(hwMgr, kSoftUnknown84, 170);
    return first != WM_Result_OK ? first : result;
}

ZYLJOSTRA_TASK(TF_ZylFarvale_ProgramGPIODebug)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZYM_ProgramSmcGpioDebug(hwMgr, ZylFarvale_PrivateDataOf(hwMgr)->smcGpioDebug,
                                   ZylFarvale_WriteSoftRegister);
}

/* Memory arbiter. */

typedef struct ArbSet {
    uint32_t timing;
    uint32_t timing2;
    uint32_t burstShift;
} ArbSet;

static const ArbSet kArbSets[kLastArbSet - kFirstArbSet + 1] = {
    {kDramTiming, kDramTiming2, 0},
    {0x9FC, 0x9FF, 5},
    {0x9FD, 0xA00, 10},
    {0x9FE, 0xA01, 15},
};

static int ArbSetValid(uint32_t set)
{
    return set >= kFirstArbSet && set <= kLastArbSet;
}

WM_Result ZylFarvale_CopyArbSettings(ZYM_HwMgr* hwMgr, uint32_t from, uint32_t to)
{
    const ArbSet* source;
    const ArbSet* target;
    uint32_t burst;
    if (!ArbSetValid(from) || !ArbSetValid(to)) {
        return WM_Result_Failed;
    }
    source = &kArbSets[from - kFirstArbSet];
    target = &kArbSets[to - kFirstArbSet];
    ZYM_WriteRegister(hwMgr, target->timing, ZYM_ReadRegister(hwMgr, source->timing));
    ZYM_WriteRegister(hwMgr, target->timing2, ZYM_ReadRegister(hwMgr, source->timing2));
    burst = (ZYM_ReadRegister(hwMgr, kArbBurst) >> source->burstShift) & 0x1Fu;
    ZYM_WriteRegisterField(hwMgr, kArbBurst, 0x1Fu << target->burstShift,
                           burst << target->burstShift);
    ZYM_ChangeRegisterBits(hwMgr, kArbSelect, 0, 0xFu);
    ZYM_WriteRegisterField(hwMgr, kArbSetInUse, 0xFFu, to);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylFarvale_CopyArbSet10To11)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylFarvale_CopyArbSettings(hwMgr, kFirstArbSet, kDriverArbSet);
}

static WM_Result ReadArbTableHead(ZYM_HwMgr* hwMgr, uint32_t* value)
{
    return jostra_ReadSmcSramDword(hwMgr, ZylFarvale_PrivateDataOf(hwMgr)->arbTableStart, value,
                                   RamLimit(hwMgr));
}

ZYLJOSTRA_TASK(TF_ZylFarvale_InitializeArbTable)
{
    uint32_t value = 0;
    WM_Result result = ReadArbTableHead(hwMgr, &value);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (result == WM_Result_OK) {
        result = jostra_WriteSmcSramDword(hwMgr, ZylFarvale_PrivateDataOf(hwMgr)->arbTableStart,
                                          (value & 0x00FFFFFFu) | (uint32_t)kDriverArbSet << 24,
                                          RamLimit(hwMgr));
    }
    return result;
}

ZYLJOSTRA_TASK(TF_ZylFarvale_RestoreArbSet)
{
    uint32_t value = 0;
    uint32_t set;
    const WM_Result result = ReadArbTableHead(hwMgr, &value);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (result != WM_Result_OK) {
        return result;
    }
    set = value >> 24;
    return set == kFirstArbSet ? WM_Result_OK
                               : ZylFarvale_CopyArbSettings(hwMgr, set, kFirstArbSet);
}

typedef struct ArbEntry {
    uint32_t dramTiming;
    uint32_t dramTiming2;
    uint8_t refreshRate;
    uint8_t padding[3];
} ArbEntry;

_Static_assert(sizeof(ArbEntry) == kArbEntrySize, "an arbiter entry is 12 bytes");

static WM_Result PopulateMemoryTimingParameters(ZYM_HwMgr* hwMgr,
                                                const ZylFarvalePerformanceLevel* level,
                                                ArbEntry* entry)
{
    const WM_Result result =
        WM_VantaCtrl_SetDRAMTiming(hwMgr, level->engineClock, level->memoryClock);
    if (result != WM_Result_OK) {
        WM_REPORT("result == WM_Result_OK", "Error calling VBIOS to set DRAM_TIMING.");
        return result;
    }
    entry->refreshRate = ZylJostra_CalculateMemoryRefreshRate(hwMgr, level->engineClock);
    entry->dramTiming = Swap32(ZYM_ReadRegister(hwMgr, kDramTiming));
    entry->dramTiming2 = Swap32(ZYM_ReadRegister(hwMgr, kDramTiming2));
    return WM_Result_OK;
}

WM_Result ZylFarvale_ProgramMemoryTimingParameters(ZYM_HwMgr* hwMgr,
                                                   const ZylFarvalePowerState* state,
                                                   uint32_t firstEntry)
{
    const uint16_t start = ZylFarvale_PrivateDataOf(hwMgr)->arbTableStart;
    const uint32_t count = LevelsToConvert(state);
    uint32_t i;
    for (i = 0; i < count; ++i) {
        ArbEntry entry = {0, 0, 0, {0, 0, 0}};
        WM_Result result =
            PopulateMemoryTimingParameters(hwMgr, &state->performanceLevels[i], &entry);
        if (result == WM_Result_OK) {
            result = jostra_CopyBytesToSmc(
                hwMgr, (uint16_t)(start + kArbEntriesStart + kArbEntrySize * (firstEntry + i)),
                (const uint8_t*)&entry, kArbEntrySize, RamLimit(hwMgr));
        }
        if (result != WM_Result_OK) {
            return result;
        }
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylFarvale_ProgramMemoryTimingParameters)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    return ZylFarvale_ProgramMemoryTimingParameters(hwMgr, ZylFarvale_ConstStateOf(pair->newState),
                                                    kFirstDriverArbiterEntry);
}
