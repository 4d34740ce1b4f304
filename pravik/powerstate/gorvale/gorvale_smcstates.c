#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/gorvale/gorvale_mc.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"

static const char kModule[] = "gorvale_hwmgr";

#define PRINT(...)                                                                                 \
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information, \
                  __VA_ARGS__)
#define ByteSwap ZYM_ByteSwap32

enum {
    kNoThermalProtection = 0xFF,
    kInternalThermalController = 16,
    kInternalThermalController141 = 141,
    kRegulatorHotExceptionA = 0x6818,
    kRegulatorHotExceptionB = 0x6819,
    kSqPowerThrottle = 0x3FFF3FFF,
    kSqPowerThrottle2 = 0x7BFF3FFF,
    kInitialArbiterSet = 0,
    kUlvArbiterSet = 2,
    kUlvMcRegisterSet = 1,
    kUlvControl = 0x21E,
    kUlvParameter = 0x21F,
    kDeepSleepClockLimit = 1350,
    kMostPhaseMaskBits = 31,
    kHighestNordoLevel = 4,
    kEdcBoth = GorvaleSmc_McEdcRead | GorvaleSmc_McEdcWrite
};

/* The table header. */

/* Every step's pins ORed into its word, the mask stored. */
static void AddPins(uint32_t* lowSmio, uint32_t* mask, const WM_VantaCtrl_VoltageTable* table)
{
    uint32_t i;
    for (i = 0; i < table->count && i < GORVALE_MAX_NO_VREG_STEPS; ++i) {
        lowSmio[i] |= ByteSwap(table->entries[i].smio);
    }
    *mask = ByteSwap(table->mask);
}

static uint32_t BitCount(uint32_t value)
{
    uint32_t bits = 0;
    for (; value != 0; value &= value - 1) {
        ++bits;
    }
    return bits;
}

static int PhaseSheddingTablesFit(ZYM_HwMgr* hwMgr)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const ZYM_PhaseSheddingLimitsTable* limits =
        hwMgr->dynamicStateInformation.vddcPhaseShedLimitsTable;
    const uint32_t bits = BitCount(data->vddcPhaseShedTable.mask);
    if (data->vddcPhaseShedTable.count == 0 || limits == NULL) {
        WM_REPORT("0", "Invalid Phase Shedding tables.");
        return 0;
    }
    if (bits == 0 || bits > kMostPhaseMaskBits) {
        WM_REPORT("0", "Invalid Phase Shedding smio mask.");
        return 0;
    }
    if (data->vddcPhaseShedTable.count != 1u << bits) {
        WM_REPORT("0", "Mismatched number of levels in VBIOS Phase Shedding Table.");
        return 0;
    }
    if (limits->count != (1u << bits) - 1) {
        WM_REPORT("0", "Mismatched number of levels in Phase Shedding Limits Table.");
        return 0;
    }
    return 1;
}

WM_Result ZylGorvale_ValidatePhaseSheddingTables(ZYM_HwMgr* hwMgr)
{
    if (!PhaseSheddingTablesFit(hwMgr)) {
        ZylGorvale_PrivateDataOf(hwMgr)->phaseSheddingEnabled = 0;
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

static uint8_t MaxVddcIndex(const ZylGorvalePrivateData* data)
{
    const WM_VantaCtrl_VoltageTable* vddc = &data->vddcVoltageTable;
    uint32_t i;
    for (i = 0; i < vddc->count; ++i) {
        if (vddc->entries[i].voltage >= data->maxVddc) {
            return (uint8_t)i;
        }
    }
    return 0;
}

WM_Result ZylGorvale_PopulateSmcVoltageTables(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    GorvaleSmcStateTable* table = &data->smcStateTable;
    AddPins(table->lowSMIO, &table->voltageMaskTable[0], &data->vddcVoltageTable);
    table->maxVddcIndex = MaxVddcIndex(data);
    if (data->vddciControl) {
        AddPins(table->lowSMIO, &table->voltageMaskTable[2], &data->vddciVoltageTable);
    }
    if (data->mvddControl) {
        AddPins(table->lowSMIO, &table->voltageMaskTable[1], &data->mvddVoltageTable);
    }
    if (!data->phaseSheddingEnabled) {
        return WM_Result_OK;
    }
    if (ZylGorvale_ValidatePhaseSheddingTables(hwMgr) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    AddPins(table->lowSMIO, &table->phaseMaskTable[0], &data->vddcPhaseShedTable);
    return ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_PhaseShedDelay,
                                        data->vddcPhaseShedTable.phaseDelay);
}

static uint8_t ThermalProtectType(ZYM_HwMgr* hwMgr)
{
    const uint8_t type = hwMgr->thermalController.type;
    if (type == 0) {
        return kNoThermalProtection;
    }
    return type == kInternalThermalController || type == kInternalThermalController141 ? 0 : 1;
}

static uint8_t SystemFlags(ZYM_HwMgr* hwMgr)
{
    const uint32_t deviceId = hwMgr->chipId;
    uint8_t flags = 0;
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 24))) {
        flags |= GorvaleSmc_SystemGpioDc;
    }
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 28)) || ZYM_IsCapSet(hwMgr, ZYM_CAP(3, 26))) {
        flags |= GorvaleSmc_SystemStepVddc;
    }
    if (ZylGorvale_PrivateDataOf(hwMgr)->isGddr5) {
        flags |= GorvaleSmc_SystemGddr5;
    }
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 2)) && deviceId != kRegulatorHotExceptionA &&
        deviceId != kRegulatorHotExceptionB) {
        flags |= GorvaleSmc_SystemRegulatorHot;
    }
    return flags;
}

/* The initial and ACPI states. */

/* The saved SPLL words and the engine clock. */
static void SavedSclkValue(const uint32_t* saved, uint32_t engineClock, GorvaleSmcSclkValue* value)
{
    value->vCG_SPLL_FUNC_CNTL = ByteSwap(saved[ZylGorvale_SavedSpllFuncCntl]);
    value->vCG_SPLL_FUNC_CNTL_2 = ByteSwap(saved[ZylGorvale_SavedSpllFuncCntl2]);
    value->vCG_SPLL_FUNC_CNTL_3 = ByteSwap(saved[ZylGorvale_SavedSpllFuncCntl3]);
    value->vCG_SPLL_FUNC_CNTL_4 = ByteSwap(saved[ZylGorvale_SavedSpllFuncCntl4]);
    value->sclk_value = ByteSwap(engineClock);
}

/* The saved memory PLL, DLL and spread-spectrum words and the memory clock. */
static void SavedMclkValue(const uint32_t* saved, uint32_t memoryClock, GorvaleSmcMclkValue* value)
{
    value->vMPLL_FUNC_CNTL = ByteSwap(saved[ZylGorvale_SavedMpllFuncCntl]);
    value->vMPLL_FUNC_CNTL_1 = ByteSwap(saved[ZylGorvale_SavedMpllFuncCntl1]);
    value->vMPLL_FUNC_CNTL_2 = ByteSwap(saved[ZylGorvale_SavedMpllFuncCntl2]);
    value->vMPLL_AD_FUNC_CNTL = ByteSwap(saved[ZylGorvale_SavedMpllAdFuncCntl]);
    value->vMPLL_DQ_FUNC_CNTL = ByteSwap(saved[ZylGorvale_SavedMpllDqFuncCntl]);
    value->vMCLK_PWRMGT_CNTL = ByteSwap(saved[ZylGorvale_SavedMclkPwrmgtCntl]);
    value->vDLL_CNTL = ByteSwap(saved[ZylGorvale_SavedDllCntl]);
    value->vMPLL_SS = ByteSwap(saved[ZylGorvale_SavedMpllSs1]);
    value->vMPLL_SS2 = ByteSwap(saved[ZylGorvale_SavedMpllSs2]);
    value->mclk_value = ByteSwap(memoryClock);
}

/* VDDC, standard VDDC and the phase index of a voltage at the clocks. */
static WM_Result PopulateVddc(ZYM_HwMgr* hwMgr, uint16_t vddc, uint32_t engineClock,
                              uint32_t memoryClock, GorvaleSmcPerformanceLevel* level)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    WM_Result result =
        ZylGorvale_PopulateVoltageValue(hwMgr, &data->vddcVoltageTable, vddc, &level->vddc);
    if (result == WM_Result_OK) {
        result = ZylGorvale_GetStdVoltageValue(hwMgr, level);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    if (data->phaseSheddingEnabled) {
        level->vddc.phaseIndex =
            ZylGorvale_PhaseSheddingIndex(hwMgr, vddc, engineClock, memoryClock);
    }
    return WM_Result_OK;
}

static WM_Result PopulateVddci(ZYM_HwMgr* hwMgr, uint16_t vddci, GorvaleSmcPerformanceLevel* level)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    if (!data->vddciControl) {
        return WM_Result_OK;
    }
    return ZylGorvale_PopulateVoltageValue(hwMgr, &data->vddciVoltageTable, vddci, &level->vddci);
}

/* No power containment, the SQ throttles open. */
static void ClearContainment(GorvaleSmcPerformanceLevel* level)
{
    level->maxPS = 0;
    level->nearTdpDec = 0;
    level->aboveSafeInc = 0;
    level->belowSafeInc = 0;
    level->powerEfficiencyRatio = 0;
    level->sqPowerThrottle = ByteSwap(kSqPowerThrottle);
    level->sqPowerThrottle2 = ByteSwap(kSqPowerThrottle2);
}

static uint8_t EdcFlags(const ZylGorvalePrivateData* data, uint32_t memoryClock)
{
    return data->edcEnableThreshold != 0 && memoryClock > data->edcEnableThreshold ? kEdcBoth : 0;
}

WM_Result ZylGorvale_PopulateInitialState(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* boot)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    GorvaleSmcSingleState* state = &data->smcStateTable.initialState;
    GorvaleSmcPerformanceLevel* level = &state->level;
    const ZylGorvalePerformanceLevel* first = &boot->performanceLevels[0];
    WM_Result result;
    SavedSclkValue(data->savedClockRegisters, first->engineClock, &level->sclk);
    level->sclk.vCG_SPLL_SPREAD_SPECTRUM =
        ByteSwap(data->savedClockRegisters[ZylGorvale_SavedSpllSpreadSpectrum]);
    level->sclk.vCG_SPLL_SPREAD_SPECTRUM_2 =
        ByteSwap(data->savedClockRegisters[ZylGorvale_SavedSpllSpreadSpectrum2]);
    SavedMclkValue(data->savedClockRegisters, first->memoryClock, &level->mclk);
    level->mcRegisterSet = 0;
    level->arbiterSet = 0;
    result = PopulateVddc(hwMgr, first->vddc, first->engineClock, first->memoryClock, level);
    if (result == WM_Result_OK) {
        result = PopulateVddci(hwMgr, first->vddci, level);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    if (data->mvddControl) {
        ZylGorvale_PopulateVoltageValue(hwMgr, &data->mvddVoltageTable, data->bootMvdd,
                                        &level->mvdd);
    }
    level->aT = ByteSwap(0x0000FFFFu);
    level->bSP = ByteSwap(data->dsp);
    level->pcieGen = (uint8_t)data->currentPcieGen;
    if (data->isGddr5) {
        level->strobe = ZylGorvale_GetStrobeModeSettings(hwMgr, first->memoryClock);
        level->mcFlags = EdcFlags(data, first->memoryClock);
    }
    state->flags |= GorvaleSmc_StateDcAllowed;
    state->levelCount = 1;
    ClearContainment(level);
    return WM_Result_OK;
}

WM_Result ZylGorvale_PopulateACPIState(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    GorvaleSmcSingleState* state = &data->smcStateTable.acpiState;
    GorvaleSmcPerformanceLevel* level = &state->level;
    const uint16_t vddc = (uint16_t)(data->acpiVddc != 0 ? data->acpiVddc : data->minVddc);
    WM_Result result;
    *state = data->smcStateTable.initialState;
    state->flags &= (uint8_t)~GorvaleSmc_StateDcAllowed;
    result = PopulateVddc(hwMgr, vddc, 0, 0, level);
    if (result != WM_Result_OK) {
        return result;
    }
    level->pcieGen = (uint8_t)(data->acpiVddc != 0
                                   ? data->acpiPcieGen
                                   : KIVO_SelectPCIeGen(hwMgr->pKIVO, data->pcieCapabilities, 0));
    if (data->acpiVddci != 0) {
        result = PopulateVddci(hwMgr, (uint16_t)data->acpiVddci, level);
    }
    SavedSclkValue(data->savedClockRegisters, 0, &level->sclk);
    SavedMclkValue(data->savedClockRegisters, 0, &level->mclk);
    ZylGorvale_PopulateMvddValue(hwMgr, 0, &level->mvdd);
    ClearContainment(level);
    return result;
}

/* ULV. */

static uint8_t DeepSleepFlags(const ZylGorvalePrivateData* data)
{
    return data->minSclkInSelfRefresh <= kDeepSleepClockLimit ? 0x40 : 0x20;
}

WM_Result ZylGorvale_PopulateULVState(ZYM_HwMgr* hwMgr, GorvaleSmcSingleState* state)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    GorvaleSmcPerformanceLevel* level = &state->level;
    const WM_Result result = ZylGorvale_ConvertPowerLevelToSMC(hwMgr, &data->ulvLevel, level);
    if (result != WM_Result_OK) {
        return result;
    }
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6))) {
        level->deepSleepFlags = DeepSleepFlags(data);
    }
    state->flags |= GorvaleSmc_StateDcAllowed;
    if (data->onePcieLaneInUlv) {
        state->flags |= GorvaleSmc_StateOnePcieLaneInUlv;
    }
    level->arbiterSet = kUlvArbiterSet;
    level->mcRegisterSet = kUlvMcRegisterSet;
    level->stdVddc = level->vddc;
    state->levelCount = 1;
    return WM_Result_OK;
}

static int UlvUsable(const ZylGorvalePrivateData* data)
{
    return data->ulvEnabled && data->ulvLevel.vddc != 0;
}

/* The NORDO table's VDDC of the current NORDO level; 0 without one. */
static uint32_t NordoVddc(ZYM_HwMgr* hwMgr)
{
    const ZYM_CountedTable* table = hwMgr->dynamicStateInformation.VddcDependencyOnNORDOPWRL;
    const ZYM_NORDOPowerLevelEntry* entries;
    uint32_t i;
    if (table == NULL) {
        return 0;
    }
    entries = (const ZYM_NORDOPowerLevelEntry*)ZYM_CountedEntries(table);
    for (i = 0; i < table->count; ++i) {
        if (entries[i].level == hwMgr->NORDOPowerLevel) {
            return entries[i].vddc;
        }
    }
    return 0;
}

/* What keeps the ULV level from serving the state, in the order of the checks; NULL when
 * nothing does, an empty text for an invalid NORDO level (reported as it is found). */
static const char* UlvObstacle(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state)
{
    const ZylGorvalePerformanceLevel* ulv = &ZylGorvale_PrivateDataOf(hwMgr)->ulvLevel;
    KIVO_ConfigDefaults minimum = {0, 0, 0, 0};
    if (state->performanceLevels[0].memoryClock != ulv->memoryClock) {
        return "NewState.low.MemoryClock is not the same as the ULVstate.MemoryClock!";
    }
    if (KIVO_LoadConfigDefaults(hwMgr->pKIVO, &minimum) != WM_Result_OK) {
        return "Failed to get minimum clock settings!";
    }
    if (minimum.minEngineClock > ulv->engineClock || minimum.minMemoryClock > ulv->memoryClock) {
        return "Minimum clock settings by NORDO are higher than ULV clock settings!";
    }
    if (hwMgr->NORDOPowerLevel == 0 || hwMgr->NORDOPowerLevel > kHighestNordoLevel) {
        WM_REPORT(
            "(pHwMgr->NORDOPowerLevel != 0) && (pHwMgr->NORDOPowerLevel <= "
            "WM_NORDO_POWERLEVEL_PERFORMANCE)",
            "NORDOPowerLevel = WM_NORDO_POWERLEVEL_INVALID");
        return "";
    }
    if (NordoVddc(hwMgr) > ulv->vddc) {
        return "Minimum voltage by NORDO exceeds ULV voltage!";
    }
    return ZylGorvale_HasQvxClocks(state) ? "No ULV support for QVX states!" : NULL;
}

uint32_t ZylGorvale_IsStateULVCompatible(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state)
{
    const char* obstacle = UlvObstacle(hwMgr, state);
    if (obstacle != NULL && obstacle[0] != '\0') {
        PRINT("%s", obstacle);
    }
    return obstacle == NULL;
}

/* Tasks. */

static WM_Result Failed(WM_Result result, const char* message)
{
    WM_REPORT("(WM_Result_OK == result)", message);
    return result;
}

static void KeepBootGenerationForBaco(ZylGorvalePrivateData* data)
{
    if (data->smcStateTable.initialState.level.pcieGen != data->BACOS.bootLevel.pcieGen) {
        data->BACOS.flags |= ZylGorvale_BacoBootGenDiffers;
    }
}

static WM_Result PopulateUlvOrCopyInitial(ZYM_HwMgr* hwMgr)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    GorvaleSmcStateTable* table = &data->smcStateTable;
    WM_Result result;
    if (!UlvUsable(data)) {
        table->ulvState = table->initialState;
        return WM_Result_OK;
    }
    result = ZylGorvale_PopulateULVState(hwMgr, &table->ulvState);
    if (result != WM_Result_OK) {
        return Failed(result, "Failed to initialize ULV State!");
    }
    result = ZylGorvale_ProgramULVMemoryTimingParameters(hwMgr);
    if (result != WM_Result_OK) {
        return Failed(result, "Failed to Write ARB settings for the ULV State!");
    }
    ZYM_WriteRegister(hwMgr, kUlvControl, data->cgUlvControl);
    ZYM_WriteRegister(hwMgr, kUlvParameter, data->cgUlvParameter);
    return ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_PcieLaneWidth,
                                        hwMgr->functions.getPCIeLaneWidth(hwMgr));
}

/* The driver state starts as the initial state. */
static void CopyInitialIntoDriverState(GorvaleSmcStateTable* table)
{
    table->driverState.flags = table->initialState.flags;
    table->driverState.levelCount = table->initialState.levelCount;
    table->driverState.levels[0] = table->initialState.level;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_InitSMCTable)
{
    const ZylGorvalePowerState* boot = ZylGorvale_ConstStateOf((const ZYM_PowerState*)input);
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    GorvaleSmcStateTable* table = &data->smcStateTable;
    WM_Result result;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    table->thermalProtectType = ThermalProtectType(hwMgr);
    table->systemFlags = SystemFlags(hwMgr);
    ZylGorvale_PopulateSmcVoltageTables(hwMgr);
    result = ZylGorvale_PopulateInitialState(hwMgr, boot);
    if (result != WM_Result_OK) {
        return Failed(result, "Failed to initialize Boot State!");
    }
    KeepBootGenerationForBaco(data);
    result = ZylGorvale_PopulateACPIState(hwMgr);
    if (result != WM_Result_OK) {
        return Failed(result, "Failed to initialize ACPI State!");
    }
    CopyInitialIntoDriverState(table);
    result = ZylGorvale_ProgramMemoryTimingSets(hwMgr, boot, kInitialArbiterSet);
    if (result != WM_Result_OK) {
        return Failed(result, "Failed to Write ARB settings for the initial state.");
    }
    result = PopulateUlvOrCopyInitial(hwMgr);
    if (result != WM_Result_OK) {
        return result;
    }
    return Gorvale_CopyBytesToSmc(hwMgr, data->stateTableStart, (const uint8_t*)table,
                                  ZylGorvale_StateTableSize, data->smcRamLimit);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_UploadULVState)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    GorvaleSmcSingleState* state = &data->smcStateTable.ulvState;
    WM_Result result;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!UlvUsable(data)) {
        return WM_Result_OK;
    }
    KIVO_ZeroMemory(hwMgr->pKIVO, state, (uint32_t)sizeof(*state));
    result = ZylGorvale_PopulateULVState(hwMgr, state);
    if (result != WM_Result_OK) {
        return result;
    }
    return Gorvale_CopyBytesToSmc(hwMgr, data->stateTableStart + GorvaleSmc_UlvStateOffset,
                                  (const uint8_t*)state, (uint32_t)sizeof(*state),
                                  data->smcRamLimit);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_EnableULVIfCompatible)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (!ZylGorvale_PrivateDataOf(hwMgr)->ulvEnabled ||
        !ZylGorvale_IsStateULVCompatible(hwMgr, ZylGorvale_ConstStateOf(pair->newState))) {
        return WM_Result_OK;
    }
    return ZylGorvale_EnableULV(hwMgr);
}
