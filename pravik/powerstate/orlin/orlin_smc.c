#include <stddef.h>

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/smc_mclk_value.h"
#include "pravik/powerstate/common/smc_table_header.h"
#include "pravik/powerstate/common/voltage_control.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "orlin_smc";

_Static_assert(sizeof(ZylOrlinSmcLevel) == 92, "an SMC level is 92 bytes");
_Static_assert(sizeof(ZylOrlinSmcState) == 280, "an SMC state is 280 bytes");
_Static_assert(sizeof(ZylOrlinSmcStateTable) == 1304, "the SMC state table is 1304 bytes");
_Static_assert(offsetof(ZylOrlinSmcStateTable, initialState) == 184, "initial state at 184");
_Static_assert(offsetof(ZylOrlinSmcStateTable, driverState) == 744, "driver state at 744");
_Static_assert(ZYM_Saved218 - ZYM_Saved189 == 7, "the saved MCLK images in a row");

enum {
    kInternalThermalController = 12,
    kInitialArbiterSet = 10,
    kFirstDriverArbiterSet = 11,
    kAcpiMCRegisterSet = 1,
    kFirstDriverMCRegisterSet = 2,
    kStrobeMode = 0x10,
    kDllControlA95 = 0xA95,
    kDllControlA96 = 0xA96,
    kMemoryTiming = 0xA99,
    kDllEnable = 1u << 1,
    kUsableOnDC = 1,
    kMemoryModuleRegister = 0x5CD
};

static uint16_t Swap16(uint16_t value)
{
    return (uint16_t)(value >> 8 | value << 8);
}

static uint32_t Swap32(uint32_t value)
{
    return ZYM_ByteSwap32(value);
}

uint8_t ZylIlvar_GetDLLSpeed(uint32_t gddr5, uint32_t memoryClock)
{
    const uint32_t rate = (gddr5 ? 4u : 2u) * memoryClock / 1000u;
    if (rate > 320) {
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Warning,
                      "Target MCLK greater than largest MCLK in DLLSpeed list!\n");
    }
    return WM_DllSpeedCode(rate);
}

uint8_t ZylOrlin_GetStrobeModeFlags(ZYM_HwMgr* hwMgr, uint32_t memoryClock)
{
    const ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    if (!data->jostra.gddr5) {
        return 0;
    }
    if (data->strobeThreshold != 0 && memoryClock <= data->strobeThreshold) {
        return (uint8_t)(data->strobeRatio(memoryClock, 1) | kStrobeMode);
    }
    return data->strobeRatio(memoryClock, 0);
}

WM_Result ZylOrlin_PopulateVoltageValue(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_VoltageTable* table,
                                        uint16_t voltage, ZylOrlinSmcVoltage* smcVoltage)
{
    uint32_t i;
    (void)hwMgr;
    for (i = 0; i < table->count; ++i) {
        if (table->entries[i].voltage >= voltage) {
            smcVoltage->index = (uint8_t)i;
            smcVoltage->value = Swap16(table->entries[i].voltage);
            return WM_Result_OK;
        }
    }
    WM_REPORT("i != pTable->count", "Voltage is outside the supported range.");
    return WM_Result_Failed;
}

void ZylOrlin_PopulateMVDDValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                ZylOrlinSmcVoltage* smcVoltage)
{
    const ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    if (!data->mvdd.control || memoryClock > data->mvdd.splitFrequency) {
        smcVoltage->index = data->mvdd.highIndex;
        smcVoltage->value = 0xFFFF;
    } else {
        smcVoltage->index = data->mvdd.lowIndex;
        smcVoltage->value = 0;
    }
}

WM_Result ZylROrlin_PopulateMCLKValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock,
                                      ZYM_SmcMclkValue* value, uint32_t strobe, uint32_t dllOn)
{
    return ZYM_PopulateSmcMclkValue(hwMgr, memoryClock, value, strobe, dllOn, ZylIlvar_GetDLLSpeed);
}

/* Levels. */

static uint32_t DllOn(ZYM_HwMgr* hwMgr, uint32_t memoryClock, uint8_t strobe)
{
    const ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    uint32_t control;
    if ((strobe & kStrobeMode) == 0) {
        return data->dllDefault;
    }
    control =
        data->strobeRatio(memoryClock, 1) < ((ZYM_ReadRegister(hwMgr, kMemoryTiming) >> 16) & 0xFu)
            ? kDllControlA96
            : kDllControlA95;
    return (ZYM_ReadRegister(hwMgr, control) & kDllEnable) != 0;
}

static int StutterLevel(ZYM_HwMgr* hwMgr, uint32_t memoryClock)
{
    const ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    uint32_t displays = 0;
    if (data->stutterThreshold == 0 || memoryClock > data->stutterThreshold ||
        data->qvxStateActive) {
        return 0;
    }
    KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    return displays < 3;
}

static WM_Result PopulateLevelVoltages(ZYM_HwMgr* hwMgr, uint16_t vddc, uint16_t vddci,
                                       uint32_t memoryClock, ZylOrlinSmcLevel* smcLevel)
{
    const ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    WM_Result result =
        ZylOrlin_PopulateVoltageValue(hwMgr, &data->vddcTable, vddc, &smcLevel->vddc);
    if (result == WM_Result_OK && data->jostra.vddciControlled) {
        result = ZylOrlin_PopulateVoltageValue(hwMgr, &data->vddciTable, vddci, &smcLevel->vddci);
    }
    ZylOrlin_PopulateMVDDValue(hwMgr, memoryClock, &smcLevel->mvdd);
    return result;
}

WM_Result ZylOrlin_ConvertPowerLevelToSMC(ZYM_HwMgr* hwMgr, const ZylJostraPerformanceLevel* level,
                                          ZylOrlinSmcLevel* smcLevel, uint8_t watermark)
{
    const ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    const uint32_t memoryClock = level->memoryClock;
    WM_Result result;
    smcLevel->pcieGen2InUse = data->jostra.pcieGen2Capable ? (uint8_t)level->pcieGen2 : 0;
    smcLevel->pcieGen2Requested = (uint8_t)level->pcieGen2;
    smcLevel->backBias = (uint8_t)level->backbias;
    smcLevel->displayWatermark = watermark;
    result = ZylIlvar_PopulateSCLKValue(hwMgr, level->engineClock, &smcLevel->sclk);
    if (result != WM_Result_OK) {
        return result;
    }
    smcLevel->mcFlags = 0;
    if (StutterLevel(hwMgr, memoryClock)) {
        smcLevel->mcFlags = ZylOrlin_McStutter;
        smcLevel->spare[2] = ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6)) ? 1 : 0;
    }
    if (data->jostra.gddr5) {
        if (data->edcReadThreshold != 0 && memoryClock > data->edcReadThreshold) {
            smcLevel->mcFlags |= ZylOrlin_McEdcRead;
        }
        if (data->edcWriteThreshold != 0 && memoryClock > data->edcWriteThreshold) {
            smcLevel->mcFlags |= ZylOrlin_McEdcWrite;
        }
        smcLevel->strobe = ZylOrlin_GetStrobeModeFlags(hwMgr, memoryClock);
        result = ZylROrlin_PopulateMCLKValue(hwMgr, memoryClock, &smcLevel->mclk,
                                             (smcLevel->strobe & kStrobeMode) != 0,
                                             DllOn(hwMgr, memoryClock, smcLevel->strobe));
    } else {
        result = ZylROrlin_PopulateMCLKValue(hwMgr, memoryClock, &smcLevel->mclk, 1, 1);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    return PopulateLevelVoltages(hwMgr, level->vddc, level->vddci, memoryClock, smcLevel);
}

/* The state table. */

static void SavedSclkValue(const ZYM_DpmRecord* data, uint32_t engineClock,
                           ZylJostraSclkValue* value)
{
    const uint32_t* saved = data->savedClockRegisters;
    value->vCG_SPLL_FUNC_CNTL = Swap32(saved[ZYM_Saved180]);
    value->vCG_SPLL_FUNC_CNTL_2 = Swap32(saved[ZYM_Saved181]);
    value->vCG_SPLL_FUNC_CNTL_3 = Swap32(saved[ZYM_Saved182]);
    value->vCG_SPLL_SPREAD_SPECTRUM = Swap32(saved[ZYM_Saved1E4]);
    value->vCG_SPLL_SPREAD_SPECTRUM_2 = Swap32(saved[ZYM_Saved1E5]);
    value->sclk_value = Swap32(engineClock);
}

static void CopyLevelZero(ZylOrlinSmcState* state)
{
    state->levels[1] = state->levels[0];
    state->levels[2] = state->levels[0];
}

static WM_Result PopulateInitialState(ZYM_HwMgr* hwMgr, const ZylJostraPerformanceLevel* low,
                                      ZylOrlinSmcState* state)
{
    const ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    ZylOrlinSmcLevel* level = &state->levels[0];
    WM_Result result;
    SavedSclkValue(&data->jostra, low->engineClock, &level->sclk);
    ZYM_SavedMclkValue(&data->jostra.savedClockRegisters[ZYM_Saved189], low->memoryClock,
                       &level->mclk);
    ZYM_SwapMclkValue(&level->mclk);
    level->mcArbiterSet = kInitialArbiterSet;
    level->mcRegisterSet = 0;
    result = ZylOrlin_PopulateVoltageValue(hwMgr, &data->vddcTable, low->vddc, &level->vddc);
    if (result == WM_Result_OK && data->jostra.vddciControlled) {
        result = ZylOrlin_PopulateVoltageValue(hwMgr, &data->vddciTable, low->vddci, &level->vddci);
    }
    level->mvdd.index = data->mvdd.highIndex;
    level->mvdd.value = 0xFFFF;
    level->aT = Swap32(0x0000FFFFu);
    level->bSP = Swap32(data->jostra.samplePeriodWord);
    level->pcieGen2InUse = (uint8_t)data->jostra.bootInGen2;
    level->pcieGen2Requested = (uint8_t)low->pcieGen2;
    if (data->jostra.gddr5) {
        level->strobe = ZylOrlin_GetStrobeModeFlags(hwMgr, low->memoryClock);
        level->mcFlags = data->edcReadThreshold != 0 && low->memoryClock > data->edcReadThreshold
                             ? ZylOrlin_McEdcRead | ZylOrlin_McEdcWrite
                             : 0;
    }
    state->flags = kUsableOnDC;
    CopyLevelZero(state);
    return result;
}

static void AcpiSclkValue(ZYM_HwMgr* hwMgr, ZylJostraSclkValue* sclk)
{
    const uint32_t* saved = ZYM_DpmRecordOf(hwMgr)->savedClockRegisters;
    uint32_t spll = saved[ZYM_Saved180];
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 15))) {
        spll |= 1u << 0 | 1u << 1 | 1u << 3;
    }
    sclk->vCG_SPLL_FUNC_CNTL = Swap32(spll);
    sclk->vCG_SPLL_FUNC_CNTL_2 = Swap32((saved[ZYM_Saved181] & ~0x1FFu) | 4u);
    sclk->sclk_value = 0;
}

static WM_Result PopulateAcpiState(ZYM_HwMgr* hwMgr, ZylOrlinSmcState* state)
{
    const ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    const ZYM_DpmRecord* jostra = &data->jostra;
    ZylOrlinSmcLevel* level = &state->levels[0];
    WM_Result result;
    if (jostra->acpiVddc != 0) {
        result =
            ZylOrlin_PopulateVoltageValue(hwMgr, &data->vddcTable, jostra->acpiVddc, &level->vddc);
        level->pcieGen2InUse = jostra->pcieGen2Capable ? (uint8_t)jostra->acpiPcieGen2 : 0;
        level->pcieGen2Requested = (uint8_t)jostra->acpiPcieGen2;
    } else {
        result = ZylOrlin_PopulateVoltageValue(hwMgr, &data->vddcTable, jostra->lowestVddc,
                                               &level->vddc);
        level->pcieGen2InUse = 0;
    }
    if (result == WM_Result_OK && jostra->acpiVddci != 0 && jostra->vddciControlled) {
        result = ZylOrlin_PopulateVoltageValue(hwMgr, &data->vddciTable, jostra->acpiVddci,
                                               &level->vddci);
    }
    AcpiSclkValue(hwMgr, &level->sclk);
    ZYM_AcpiMclkValue(&jostra->savedClockRegisters[ZYM_Saved189], jostra->gddr5, &level->mclk);
    ZylOrlin_PopulateMVDDValue(hwMgr, 0, &level->mvdd);
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 25))) {
        level->mcRegisterSet = kAcpiMCRegisterSet;
    }
    state->flags = 0;
    CopyLevelZero(state);
    return result;
}

static WM_Result UploadStateTableBytes(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t size)
{
    const ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    return jostra_CopyBytesToSmc(hwMgr, (uint16_t)(data->jostra.stateTableStart + offset),
                                 (const uint8_t*)&data->stateTable + offset, size,
                                 data->jostra.smcRamLimit);
}

WM_Result ZylOrlin_PopulateHeaderAndInitialState(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* boot)
{
    ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    ZylOrlinSmcStateTable* image = &data->stateTable;
    WM_Result result;
    KIVO_ZeroMemory(hwMgr->pKIVO, image, (uint32_t)sizeof *image);
    ZYM_PopulateSmcTableHeader(hwMgr, kInternalThermalController, data->jostra.highestVddc,
                               data->jostra.gddr5, &data->vddcTable, &data->vddciTable,
                               &image->header);
    result = PopulateInitialState(hwMgr, &boot->low, &image->initialState);
    if (result != WM_Result_OK) {
        WM_REPORT("WM_Result_OK == result", "Failed to initialize Boot State!");
    }
    return result;
}

WM_Result ZylOrlin_PopulateACPIState(ZYM_HwMgr* hwMgr)
{
    ZylOrlinSmcStateTable* image = &ZylOrlin_PrivateDataOf(hwMgr)->stateTable;
    WM_Result result;
    image->acpiState = image->initialState;
    result = PopulateAcpiState(hwMgr, &image->acpiState);
    if (result != WM_Result_OK) {
        WM_REPORT("WM_Result_OK == result", "Failed to initialize ACPI State!");
    }
    return result;
}

WM_Result ZylOrlin_UploadStateTable(ZYM_HwMgr* hwMgr)
{
    ZylOrlinSmcStateTable* image = &ZylOrlin_PrivateDataOf(hwMgr)->stateTable;
    image->driverState = image->initialState;
    return UploadStateTableBytes(hwMgr, 0, (uint32_t)sizeof *image);
}

ZYLJOSTRA_TASK(TF_ZylOrlin_InitSMCTable)
{
    WM_Result result;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (input == NULL) {
        return WM_Result_BadInput;
    }
    result = ZylOrlin_PopulateHeaderAndInitialState(
        hwMgr,
        cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf((const ZYM_PowerState*)input)));
    if (result == WM_Result_OK) {
        result = ZylOrlin_PopulateACPIState(hwMgr);
    }
    return result == WM_Result_OK ? ZylOrlin_UploadStateTable(hwMgr) : result;
}

static WM_Result PopulateDriverState(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* state,
                                     ZylOrlinSmcState* smcState)
{
    const ZylJostraPerformanceLevel* levels[ZylJostra_LevelCount] = {&state->low, &state->medium,
                                                                     &state->high};
    uint32_t activityThresholds[ZylJostra_LevelCount];
    uint32_t samplePeriods[ZylJostra_LevelCount];
    const int dynamicTiming = ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 25)) != 0;
    WM_Result result;
    uint32_t i;
    KIVO_ZeroMemory(hwMgr->pKIVO, smcState, (uint32_t)sizeof *smcState);
    smcState->flags = state->dcCompatible ? kUsableOnDC : 0;
    for (i = 0; i < ZylJostra_LevelCount; ++i) {
        ZylOrlinSmcLevel* level = &smcState->levels[i];
        result = ZylOrlin_ConvertPowerLevelToSMC(hwMgr, levels[i], level, i == 2 ? 1 : 0);
        if (result != WM_Result_OK) {
            return result;
        }
        level->mcArbiterSet = (uint8_t)(kFirstDriverArbiterSet + i);
        level->mcRegisterSet = dynamicTiming ? (uint8_t)(kFirstDriverMCRegisterSet + i) : 0;
    }
    ZylJostra_PopulateSamplePeriods(hwMgr, samplePeriods);
    result = ZylJostra_PopulateActivityThresholds(hwMgr, state, activityThresholds);
    if (result != WM_Result_OK) {
        return result;
    }
    for (i = 0; i < ZylJostra_LevelCount; ++i) {
        smcState->levels[i].bSP = samplePeriods[i];
        smcState->levels[i].aT = activityThresholds[i];
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_UploadDriverState)
{
    ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    WM_Result result;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    result = PopulateDriverState(
        hwMgr, cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf(pair->newState)),
        &data->stateTable.driverState);
    if (result != WM_Result_OK) {
        return result;
    }
    return UploadStateTableBytes(hwMgr, (uint32_t)offsetof(ZylOrlinSmcStateTable, driverState),
                                 (uint32_t)sizeof(ZylOrlinSmcState));
}

/* Voltage tables and the MVDD split. */

ZYLJOSTRA_TASK(TF_ZylOrlin_ConstructVoltageTables)
{
    ZylOrlinPrivateData* data = ZylOrlin_PrivateDataOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZYM_ReadVoltageTables(hwMgr, &data->vddcTable,
                                 data->jostra.vddciControlled ? &data->vddciTable : NULL);
}

static uint32_t QuilletSplitFrequency(ZYM_HwMgr* hwMgr)
{
    const uint8_t module = (uint8_t)(ZYM_ReadRegister(hwMgr, kMemoryModuleRegister) >> 16);
    WM_VantaCtrl_MemoryInfo info;
    uint32_t frequency = 0;
    if (WM_VantaCtrl_Quillet_GetMemoryInfo(hwMgr, module, &info) != WM_Result_OK) {
        return 0;
    }
    KIVO_ReadRegistry(hwMgr->pKIVO, "WM_MvddSplitMclkFreq", &frequency,
                      info.type == 0x30 || info.type == 0xB0 ? 30000 : 0);
    return frequency;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_InitializeMVDDSplit)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZYM_InitializeMvddSplit(hwMgr, &ZylOrlin_PrivateDataOf(hwMgr)->mvdd,
                                   QuilletSplitFrequency);
}
