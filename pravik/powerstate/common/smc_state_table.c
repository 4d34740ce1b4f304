#include "pravik/powerstate/common/smc_state_table.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"

static const char kModule[] = "smc_state_table";

_Static_assert(sizeof(ZYM_SmcLevel) == 92, "an SMC level is 92 bytes");
_Static_assert(sizeof(ZYM_SmcState) == 280, "an SMC state is 280 bytes");
_Static_assert(sizeof(ZYM_SmcStateTable) == 1304, "the SMC state table is 1304 bytes");
_Static_assert(offsetof(ZYM_SmcStateTable, initialState) == 184, "initial state at 184");
_Static_assert(offsetof(ZYM_SmcStateTable, driverState) == 744, "driver state at 744");
_Static_assert(offsetof(ZYM_SmcStateTable, ulvState) == 1024, "ULV state at 1024");

enum {
    kAllocationFailed = 9,
    kABMBlockSize = 40,
    kSmcRamLimit = 0x8000,
    kInternalThermalController = 12,
    kInitialArbiterSet = 10,
    kAcpiMCRegisterSet = 1,
    kStrobeMode = 0x10,
    kUsableOnDC = 1
};

ZYM_StateTableRecord* ZYM_StateTableRecordOf(ZYM_HwMgr* hwMgr)
{
    return (ZYM_StateTableRecord*)hwMgr->pBackEndPrivateData;
}

WM_Result ZYM_AllocateStateTableRecords(ZYM_HwMgr* hwMgr, uint32_t size,
                                        ZYM_StrobeRatioFunction strobeRatio)
{
    ZYM_StateTableRecord* data;
    if (ZYM_AllocateDpmRecord(hwMgr, size) == NULL) {
        return kAllocationFailed;
    }
    data = ZYM_StateTableRecordOf(hwMgr);
    data->strobeRatio = strobeRatio;
    data->dllDefault = hwMgr->hwRevision < 40;
    data->mvdd.control = ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 22)) != 0;
    hwMgr->pABM = KIVO_AllocateMemory(hwMgr->pKIVO, kABMBlockSize, 1);
    if (hwMgr->pABM == NULL) {
        return kAllocationFailed;
    }
    KIVO_ZeroMemory(hwMgr->pKIVO, hwMgr->pABM, kABMBlockSize);
    data->jostra.smcRamLimit = kSmcRamLimit;
    data->smcGpioDebug = ZYM_ReadKey(hwMgr, "WM_SMCGPIODebug", 0);
    return WM_Result_OK;
}

WM_Result ZylOrlin_PopulateVoltageValue(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_VoltageTable* table,
                                        uint16_t voltage, ZYM_SmcVoltage* smcVoltage)
{
    uint32_t i;
    (void)hwMgr;
    for (i = 0; i < table->count; ++i) {
        if (table->entries[i].voltage >= voltage) {
            smcVoltage->index = (uint8_t)i;
            smcVoltage->value = ZYM_ByteSwap16(table->entries[i].voltage);
            return WM_Result_OK;
        }
    }
    WM_REPORT("i != pTable->count", "Voltage is outside the supported range.");
    return WM_Result_Failed;
}

void ZylOrlin_PopulateMVDDValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock, ZYM_SmcVoltage* smcVoltage)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    if (!data->mvdd.control || memoryClock > data->mvdd.splitFrequency) {
        smcVoltage->index = data->mvdd.highIndex;
        smcVoltage->value = 0xFFFF;
    } else {
        smcVoltage->index = data->mvdd.lowIndex;
        smcVoltage->value = 0;
    }
}

uint8_t ZylOrlin_GetStrobeModeFlags(ZYM_HwMgr* hwMgr, uint32_t memoryClock)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    if (!data->jostra.gddr5) {
        return 0;
    }
    if (data->strobeThreshold != 0 && memoryClock <= data->strobeThreshold) {
        return (uint8_t)(data->strobeRatio(memoryClock, 1) | kStrobeMode);
    }
    return data->strobeRatio(memoryClock, 0);
}

/* The states. */

static void SavedSclkValue(const ZYM_DpmRecord* data, uint32_t engineClock, ZYM_SmcSclkValue* value)
{
    const uint32_t* saved = data->savedClockRegisters;
    value->vCG_SPLL_FUNC_CNTL = ZYM_ByteSwap32(saved[ZYM_Saved180]);
    value->vCG_SPLL_FUNC_CNTL_2 = ZYM_ByteSwap32(saved[ZYM_Saved181]);
    value->vCG_SPLL_FUNC_CNTL_3 = ZYM_ByteSwap32(saved[ZYM_Saved182]);
    value->vCG_SPLL_SPREAD_SPECTRUM = ZYM_ByteSwap32(saved[ZYM_Saved1E4]);
    value->vCG_SPLL_SPREAD_SPECTRUM_2 = ZYM_ByteSwap32(saved[ZYM_Saved1E5]);
    value->sclk_value = ZYM_ByteSwap32(engineClock);
}

static void CopyLevelZero(ZYM_SmcState* state)
{
    state->levels[1] = state->levels[0];
    state->levels[2] = state->levels[0];
}

static WM_Result PopulateInitialState(ZYM_HwMgr* hwMgr, const ZylJostraPerformanceLevel* low,
                                      ZYM_SmcState* state)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    ZYM_SmcLevel* level = &state->levels[0];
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
    level->aT = ZYM_ByteSwap32(0x0000FFFFu);
    level->bSP = ZYM_ByteSwap32(data->jostra.samplePeriodWord);
    level->pcieGen2InUse = (uint8_t)data->jostra.bootInGen2;
    level->pcieGen2Requested = (uint8_t)low->pcieGen2;
    if (data->jostra.gddr5) {
        level->strobe = ZylOrlin_GetStrobeModeFlags(hwMgr, low->memoryClock);
        level->mcFlags = data->edcReadThreshold != 0 && low->memoryClock > data->edcReadThreshold
                             ? ZYM_SmcMcEdcRead | ZYM_SmcMcEdcWrite
                             : 0;
    }
    state->flags = kUsableOnDC;
    CopyLevelZero(state);
    return result;
}

static void AcpiSclkValue(ZYM_HwMgr* hwMgr, ZYM_SmcSclkValue* sclk)
{
    const uint32_t* saved = ZYM_DpmRecordOf(hwMgr)->savedClockRegisters;
    uint32_t spll = saved[ZYM_Saved180];
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 15))) {
        spll |= 1u << 0 | 1u << 1 | 1u << 3;
    }
    sclk->vCG_SPLL_FUNC_CNTL = ZYM_ByteSwap32(spll);
    sclk->vCG_SPLL_FUNC_CNTL_2 = ZYM_ByteSwap32((saved[ZYM_Saved181] & ~0x1FFu) | 4u);
    sclk->sclk_value = 0;
}

static WM_Result PopulateAcpiState(ZYM_HwMgr* hwMgr, ZYM_SmcState* state)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    const ZYM_DpmRecord* jostra = &data->jostra;
    ZYM_SmcLevel* level = &state->levels[0];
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

/* The table. */

WM_Result ZYM_UploadStateTableBytes(ZYM_HwMgr* hwMgr, ZYM_SmcByteCopy copy, uint32_t offset,
                                    uint32_t size)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    return copy(hwMgr, (uint16_t)(data->jostra.stateTableStart + offset),
                (const uint8_t*)&data->stateTable + offset, size, data->jostra.smcRamLimit);
}

static WM_Result PopulateHeaderAndInitialState(ZYM_HwMgr* hwMgr,
                                               const ZylJostraPerformanceLevel* bootLow)
{
    ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    ZYM_SmcStateTable* image = &data->stateTable;
    WM_Result result;
    KIVO_ZeroMemory(hwMgr->pKIVO, image, (uint32_t)sizeof *image);
    ZYM_PopulateSmcTableHeader(hwMgr, kInternalThermalController, data->jostra.highestVddc,
                               data->jostra.gddr5, &data->vddcTable, &data->vddciTable,
                               &image->header);
    result = PopulateInitialState(hwMgr, bootLow, &image->initialState);
    if (result != WM_Result_OK) {
        WM_REPORT("WM_Result_OK == result", "Failed to initialize Boot State!");
    }
    return result;
}

static WM_Result PopulateAcpiStateOfTable(ZYM_HwMgr* hwMgr)
{
    ZYM_SmcStateTable* image = &ZYM_StateTableRecordOf(hwMgr)->stateTable;
    WM_Result result;
    image->acpiState = image->initialState;
    result = PopulateAcpiState(hwMgr, &image->acpiState);
    if (result != WM_Result_OK) {
        WM_REPORT("WM_Result_OK == result", "Failed to initialize ACPI State!");
    }
    return result;
}

static void RunStep(ZYM_HwMgr* hwMgr, void (*step)(ZYM_HwMgr* hwMgr))
{
    if (step != NULL) {
        step(hwMgr);
    }
}

WM_Result ZYM_BuildStateTable(ZYM_HwMgr* hwMgr, const ZYM_PowerState* boot,
                              const ZYM_StateTableBuild* build)
{
    ZYM_SmcStateTable* image = &ZYM_StateTableRecordOf(hwMgr)->stateTable;
    WM_Result result;
    if (boot == NULL) {
        return WM_Result_BadInput;
    }
    result =
        PopulateHeaderAndInitialState(hwMgr, &build->stateOf(ZYM_ConstBackEndPartOf(boot))->low);
    if (result != WM_Result_OK) {
        return result;
    }
    RunStep(hwMgr, build->afterInitialState);
    result = PopulateAcpiStateOfTable(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    RunStep(hwMgr, build->afterAcpiState);
    image->driverState = image->initialState;
    return ZYM_UploadStateTableBytes(hwMgr, build->copy, 0, (uint32_t)sizeof *image);
}
