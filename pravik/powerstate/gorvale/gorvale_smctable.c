#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmclockwords.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_cac.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/gorvale/gorvale_mc.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "gorvale_hwmgr";

enum {
    kFixedXclkRegister = 0x199,
    kFixedXclk = 1u << 8,
    kXclkDivideRegister = 0x198,
    kXclkDivideBy4 = 1u << 1,
    kFixedXclkValue = 1000,
    kCgIndirectLast = 0xFFFF,
    kMostThresholdLevels = 8,
    kPhaseLookupMode = 4
};

#define ByteSwap ZYM_ByteSwap32

uint32_t ZylGorvale_GetXCLK(ZYM_HwMgr* hwMgr)
{
    uint32_t reference;
    if ((ZYM_ReadRegister(hwMgr, kFixedXclkRegister) & kFixedXclk) != 0) {
        return kFixedXclkValue;
    }
    reference = WM_VantaCtrl_GetReferenceClock(hwMgr);
    return (ZYM_ReadRegister(hwMgr, kXclkDivideRegister) & kXclkDivideBy4) != 0 ? reference / 4
                                                                                : reference;
}

/* SMC RAM. */

WM_Result ZylGorvale_WriteSoftRegister(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t value)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    return Gorvale_WriteSmcDword(hwMgr, data->softRegistersStart + offset, value,
                                 data->smcRamLimit);
}

WM_Result ZylGorvale_ReadSoftRegister(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t* value)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    return Gorvale_ReadSmcDword(hwMgr, data->softRegistersStart + offset, value, data->smcRamLimit);
}

uint32_t ZylGorvale_ReadCGIndReg(ZYM_HwMgr* hwMgr, uint32_t offset)
{
    if (offset > kCgIndirectLast) {
        WM_REPORT("(offset <= 0xFFFF)", "Invalid CG_IND register offset");
        return 0xFFFFFFFFu;
    }
    return ZYM_ReadIndirectRegister(hwMgr, GorvaleSmc_RamAddressRegister,
                                    GorvaleSmc_CgIndirectBase + offset);
}

void ZylGorvale_WriteCGIndReg(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t value)
{
    if (offset > kCgIndirectLast) {
        WM_REPORT("(offset <= 0xFFFF)", "Invalid CG_IND register offset");
        return;
    }
    ZYM_WriteIndirectRegister(hwMgr, GorvaleSmc_RamAddressRegister,
                              GorvaleSmc_CgIndirectBase + offset, value);
}

/* Levels. */

WM_Result ZylGorvale_PopulateVoltageValue(ZYM_HwMgr* hwMgr, const WM_VantaCtrl_VoltageTable* table,
                                          uint16_t voltage, GorvaleSmcVoltage* smcVoltage)
{
    uint32_t i;
    (void)hwMgr;
    for (i = 0; i < table->count && i < GORVALE_MAX_NO_VREG_STEPS; ++i) {
        if (table->entries[i].voltage >= voltage) {
            smcVoltage->value =
                (uint16_t)((table->entries[i].voltage >> 8) | (table->entries[i].voltage << 8));
            smcVoltage->index = (uint8_t)i;
            return WM_Result_OK;
        }
    }
    WM_REPORT("(i < table->count)", "Voltage is outside the supported range.");
    return WM_Result_Failed;
}

WM_Result ZylGorvale_CalculateSCLKParams(ZYM_HwMgr* hwMgr, uint32_t engineClock,
                                         GorvaleSmcSclkValue* value)
{
    const uint32_t* saved = ZylGorvale_PrivateDataOf(hwMgr)->savedClockRegisters;
    const uint32_t reference = ZylGorvale_GetXCLK(hwMgr);
    WM_VantaCtrl_EngineClockDividers dividers;
    uint32_t spread = saved[ZylGorvale_SavedSpllSpreadSpectrum];
    uint32_t spread2 = saved[ZylGorvale_SavedSpllSpreadSpectrum2];
    uint64_t feedback;
    WM_Result result = WM_VantaCtrl_ComputeEngineClockDividers(hwMgr, engineClock, &dividers);
    if (result == WM_Result_OK && reference == 0) {
        result = WM_Result_Failed;
    }
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Error retrieving Engine Clock dividers from VBIOS.");
        return result;
    }
    feedback = WM_SpllFeedbackDivider(engineClock, &dividers, reference);
    if (WM_EngineSpreadSpectrum(hwMgr, engineClock, reference, &dividers, feedback, &spread,
                                &spread2)) {
        spread &= ~2u; /* these chips clear bit 1 with the spread on */
    }
    value->vCG_SPLL_FUNC_CNTL =
        ByteSwap((saved[ZylGorvale_SavedSpllFuncCntl] & 0xF80FFC0Fu) |
                 (dividers.postDivider & 0x7Fu) << 20 | (dividers.referenceDivider & 0x3Fu) << 4);
    value->vCG_SPLL_FUNC_CNTL_2 = ByteSwap((saved[ZylGorvale_SavedSpllFuncCntl2] & ~0x1FDu) | 2u);
    value->vCG_SPLL_FUNC_CNTL_3 = ByteSwap((saved[ZylGorvale_SavedSpllFuncCntl3] & 0xFC000000u) |
                                           ((uint32_t)feedback & 0x3FFFFFFu) | 0x10000000u);
    value->vCG_SPLL_FUNC_CNTL_4 = ByteSwap(saved[ZylGorvale_SavedSpllFuncCntl4]);
    value->vCG_SPLL_SPREAD_SPECTRUM = ByteSwap(spread);
    value->vCG_SPLL_SPREAD_SPECTRUM_2 = ByteSwap(spread2);
    value->sclk_value = ByteSwap(engineClock);
    return WM_Result_OK;
}

WM_Result ZylGorvale_PopulateSMCThresholds(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state,
                                           GorvaleSmcSoftwareState* smcState)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const uint32_t count = state->performanceLevelCount;
    uint32_t clocks[GORVALE_MAX_HARDWARE_POWERLEVELS];
    uint32_t targets[GORVALE_MAX_HARDWARE_POWERLEVELS];
    uint32_t fallbacks;
    uint32_t words[GORVALE_MAX_HARDWARE_POWERLEVELS];
    WM_ActivityLevels levels = {count,      clocks,     targets, data->activityHysteresis,
                                data->bspP, data->pbspP};
    uint32_t i;
    if (count > kMostThresholdLevels || count > GORVALE_MAX_HARDWARE_POWERLEVELS) {
        WM_REPORT("(powerState->performanceLevelCount < 9)", "Too many performance levels!");
        return WM_Result_Failed;
    }
    if (count < 2) {
        smcState->levels[0].aT = ByteSwap(0x0000FFFFu);
        return WM_Result_OK;
    }
    for (i = 0; i < count; ++i) {
        clocks[i] = state->performanceLevels[i].engineClock;
        targets[i] = 1000 * (i + 1);
    }
    for (fallbacks = WM_ActivityThresholdWords(&levels, words); fallbacks != 0;
         fallbacks &= fallbacks - 1) {
        WM_WARN("FALSE", "Could not calculate correct activity threshold values!");
    }
    for (i = 0; i < count; ++i) {
        smcState->levels[i].aT = ByteSwap(words[i]);
    }
    return WM_Result_OK;
}

/* Firmware. */

/* A failed upload fails the task rather than letting the SMC start on a partial image. */
ZYLJOSTRA_TASK(TF_ZylGorvale_UploadFirmware)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    Gorvale_ResetSmc(hwMgr);
    Gorvale_StopSmcClock(hwMgr);
    return Gorvale_UploadSMCFirmware(hwMgr, ZylGorvale_GetSmcFirmware(hwMgr->hwRevision),
                                     ZylGorvale_PrivateDataOf(hwMgr)->smcRamLimit);
}

typedef struct HeaderField {
    uint32_t offset;
    size_t target; /* in the private record */
    int counts;    /* a failed read fails the task */
} HeaderField;

#define FIELD(name) offsetof(ZylGorvalePrivateData, name)

static const HeaderField kHeaderFields[] = {
    {GorvaleSmc_HeaderVersion, FIELD(smcFirmwareVersion), 1},
    {GorvaleSmc_HeaderSoftRegisters, FIELD(softRegistersStart), 1},
    {GorvaleSmc_HeaderStateTable, FIELD(stateTableStart), 1},
    {GorvaleSmc_HeaderFanTable, FIELD(fanTableStart), 1},
    {GorvaleSmc_HeaderCacConfigTable, FIELD(loadtrim.cacConfigTableStart), 1},
    {GorvaleSmc_HeaderMcRegisterTable, FIELD(mcRegisterTableStart), 0},
    {GorvaleSmc_HeaderArbTable, FIELD(arbTableStart), 1},
    {GorvaleSmc_HeaderSpllTable, FIELD(loadtrim.spllTableStart), 0},
    {GorvaleSmc_HeaderDteConfiguration, FIELD(dteConfigurationStart), 1},
    {GorvaleSmc_HeaderPapmParameters, FIELD(papmParametersStart), 0},
    {GorvaleSmc_HeaderReservedTable, FIELD(reservedTableStart), 1},
};

#undef FIELD

ZYLJOSTRA_TASK(TF_ZylGorvale_ProcessFirmwareHeader)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    WM_Result result = WM_Result_OK;
    size_t i;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    for (i = 0; i < sizeof(kHeaderFields) / sizeof(kHeaderFields[0]); ++i) {
        const HeaderField* field = &kHeaderFields[i];
        uint32_t value = 0;
        if (Gorvale_ReadSmcDword(hwMgr, ZylGorvale_FirmwareStart + field->offset, &value,
                                 data->smcRamLimit) != WM_Result_OK) {
            result = field->counts ? WM_Result_Failed : result;
        } else {
            *(uint32_t*)(void*)((uint8_t*)data + field->target) = value;
        }
    }
    return result;
}

ZYLJOSTRA_TASK(TF_ZylGorvale_StartSmc)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    Gorvale_ProgramJumpOnStart(hwMgr);
    Gorvale_StartSmc(hwMgr);
    return Gorvale_StartSmcClock(hwMgr);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_StopSmc)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    Gorvale_ResetSmc(hwMgr);
    return Gorvale_StopSmcClock(hwMgr);
}

/* Voltage tables. */

/* The last 32 entries of a longer table, moved to the front. */
static void TrimToSteps(WM_VantaCtrl_VoltageTable* table, const char* message)
{
    uint32_t i;
    if (table->count <= GORVALE_MAX_NO_VREG_STEPS) {
        return;
    }
    WM_REPORT("(table->count <= GORVALE_MAX_NO_VREG_STEPS)", message);
    for (i = 0; i < GORVALE_MAX_NO_VREG_STEPS; ++i) {
        table->entries[i] = table->entries[table->count - GORVALE_MAX_NO_VREG_STEPS + i];
    }
    table->count = GORVALE_MAX_NO_VREG_STEPS;
}

typedef struct VoltageTableTexts {
    const char* failed;
    const char* trimmed;
} VoltageTableTexts;

static WM_Result ReadVoltageTable(ZYM_HwMgr* hwMgr, uint32_t type, WM_VantaCtrl_VoltageTable* table,
                                  const VoltageTableTexts* texts)
{
    const WM_Result result =
        WM_VantaCtrl_GetVoltageTable_V3(hwMgr, type, WM_VoltageMode_GPIOLookup, table);
    if (result != WM_Result_OK || table->count == 0) {
        WM_REPORT("(WM_Result_OK == result)", texts->failed);
        return result != WM_Result_OK ? result : WM_Result_Failed;
    }
    TrimToSteps(table, texts->trimmed);
    return WM_Result_OK;
}

/* The VDDC phase look-up; an unusable table turns phase shedding off. */
static void ReadPhaseSheddingTable(ZYM_HwMgr* hwMgr, ZylGorvalePrivateData* data)
{
    WM_VantaCtrl_VoltageTable* table = &data->vddcPhaseShedTable;
    if (WM_VantaCtrl_GetVoltageTable_V3(hwMgr, WM_VoltageType_VDDC, kPhaseLookupMode, table) !=
            WM_Result_OK ||
        table->count == 0 || table->count > GORVALE_MAX_NO_VREG_STEPS) {
        WM_REPORT("(WM_Result_OK == result)",
                  "Invalid VDDC Phase Shedding table, disabling Phase Shedding.");
        data->phaseSheddingEnabled = 0;
    }
}

ZYLJOSTRA_TASK(TF_ZylGorvale_ConstructVoltageTables)
{
    static const VoltageTableTexts kVddc = {
        "Failed to retrieve VDDC table.",
        "Too many voltage values for VDDC. Trimming to fit state table."};
    static const VoltageTableTexts kVddci = {
        "Failed to retrieve VDDCI table.",
        "Too many voltage values for VDDCI. Trimming to fit state table."};
    static const VoltageTableTexts kMvdd = {
        "Failed to retrieve MVDDC table.",
        "Too many voltage values for MVDDC. Trimming to fit state table."};
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    WM_Result result;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    result = ReadVoltageTable(hwMgr, WM_VoltageType_VDDC, &data->vddcVoltageTable, &kVddc);
    if (result == WM_Result_OK && data->vddciControl) {
        result = ReadVoltageTable(hwMgr, WM_VoltageType_VDDCI, &data->vddciVoltageTable, &kVddci);
    }
    if (result == WM_Result_OK && data->mvddControl) {
        result = ReadVoltageTable(hwMgr, WM_VoltageType_MVDD, &data->mvddVoltageTable, &kMvdd);
        if (result != WM_Result_OK) {
            data->mvddControl = 0;
        }
    }
    if (result == WM_Result_OK && data->phaseSheddingEnabled) {
        ReadPhaseSheddingTable(hwMgr, data);
    }
    return result;
}

/* Soft registers. */

const ZylGorvaleCacInfoSlot ZylGorvale_CacInfoSlots[ZylGorvale_CacInfoCount] = {
    {"WM_CacInfo1", GorvaleSoftRegister_CacInfo1},
    {"WM_CacInfo2", GorvaleSoftRegister_CacInfo1 + 4},
    {"WM_CacInfo3", GorvaleSoftRegister_CacInfo3},
    {"WM_CacInfo4", GorvaleSoftRegister_CacInfo3 + 4},
    {"WM_CacInfo5", GorvaleSoftRegister_CacInfo3 + 8},
    {"WM_CacInfo6", GorvaleSoftRegister_CacInfo3 + 12},
};

/* The six CAC information keys, written to their soft registers when any is set. */
static void ProgramCacInfo(ZYM_HwMgr* hwMgr)
{
    uint32_t values[ZylGorvale_CacInfoCount];
    uint32_t any = 0;
    uint32_t i;
    for (i = 0; i < ZylGorvale_CacInfoCount; ++i) {
        values[i] = ZYM_ReadKey(hwMgr, ZylGorvale_CacInfoSlots[i].key, 0);
        any |= values[i];
    }
    for (i = 0; any != 0 && i < ZylGorvale_CacInfoCount; ++i) {
        ZylGorvale_WriteSoftRegister(hwMgr, ZylGorvale_CacInfoSlots[i].softRegister, values[i]);
    }
}

ZYLJOSTRA_TASK(TF_ZylGorvale_ProgramResponseTimes)
{
    const uint32_t xclk = ZylGorvale_GetXCLK(hwMgr);
    uint32_t voltageTime = 0;
    uint32_t backBiasTime = 0;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ProgramCacInfo(hwMgr);
    ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_MvddChangeTime, 1);
    if (WM_Tables_GetResponseTimes(hwMgr, &voltageTime, &backBiasTime) != WM_Result_OK ||
        voltageTime == 0) {
        voltageTime = 1000;
    }
    ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_VddcChangeDelay,
                                 xclk * voltageTime / 100);
    ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_AcpiDelay, xclk * 15000 / 100);
    ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_MclkChangeTimeout, xclk * 100000 / 100);
    return ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_McBlockDelay, 0xAA);
}

static int WriteDisplayWord(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t value, const char* failure)
{
    if (ZylGorvale_WriteSoftRegister(hwMgr, offset, value) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", failure);
        return 0;
    }
    return 1;
}

#define PRINT(format, value)                                                                       \
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information, \
                  format, value)

/* A failed write ends the task without failing it. */
ZYLJOSTRA_TASK(TF_ZylGorvale_UploadSMCData)
{
    const KIVO_Context* host = hwMgr->pKIVO;
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    uint32_t high;
    uint32_t low;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (host->scanlineDivisor == 0) {
        return WM_Result_OK;
    }
    high = host->displayScanlineHigh / host->scanlineDivisor;
    low = host->displayScanlineLow / host->scanlineDivisor;
    if (!WriteDisplayWord(hwMgr, GorvaleSoftRegister_CrtcIndex, host->crtcIndex,
                          "WMSMC_MSG_SmcSpaceWriteDWordInc crtcIndex Failed!")) {
        return WM_Result_OK;
    }
    PRINT("crtcIndex = 0x%x\n", host->crtcIndex);
    if (!WriteDisplayWord(hwMgr, GorvaleSoftRegister_MclkChangeBlockCpMin, high,
                          "WMSMC_MSG_SmcSpaceWriteDWordInc mclk_change_block_cp_min Failed!")) {
        return WM_Result_OK;
    }
    PRINT("mclk_change_block_cp_min = 0x%x", high);
    if (!WriteDisplayWord(hwMgr, GorvaleSoftRegister_MclkChangeBlockCpMax, low,
                          "WMSMC_MSG_SmcSpaceWriteDWordInc mclk_change_block_cp_max Failed!")) {
        return WM_Result_OK;
    }
    PRINT("mclk_change_block_cp_max = 0x%x\n", low);
    data->cachedCrtcIndex = host->crtcIndex;
    data->cachedScanlineDivisor = host->scanlineDivisor;
    return WM_Result_OK;
}

#undef PRINT

/* ULV. */

WM_Result ZylGorvale_DisableULV(ZYM_HwMgr* hwMgr)
{
    if (!ZylGorvale_PrivateDataOf(hwMgr)->ulvEnabled) {
        return WM_Result_OK;
    }
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information,
                  "ULV State Disabled");
    return Gorvale_SendMessageResult(hwMgr, GorvaleSmc_DisableUlv);
}

WM_Result ZylGorvale_EnableULV(ZYM_HwMgr* hwMgr)
{
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information,
                  "ULV State Enabled");
    return Gorvale_SendMessageResult(hwMgr, GorvaleSmc_EnableUlv);
}

/* Driver states. */

static uint16_t SwapWord(uint16_t value)
{
    return (uint16_t)((value >> 8) | (value << 8));
}

/* The first SCLK dependency entry of exactly the voltage, else the first above it; the count
 * when there is none. */
static uint32_t DependencyIndexOf(const ZYM_ClockVoltageDependencyTable* table, uint32_t voltage)
{
    const ZYM_ClockVoltageEntry* entries = ZYM_DependencyEntries(table);
    uint32_t above = table->count;
    uint32_t i;
    for (i = 0; i < table->count; ++i) {
        if (entries[i].voltage == voltage) {
            return i;
        }
        if (entries[i].voltage >= voltage && above == table->count) {
            above = i;
        }
    }
    return above;
}

/* The CAC index of the VDDC's SCLK dependency entry; the count when there is none. */
static WM_Result CacIndexBySclk(ZYM_HwMgr* hwMgr, const ZYM_CACLeakageTable* cac,
                                const GorvaleSmcPerformanceLevel* level, uint32_t* index)
{
    const ZYM_ClockVoltageDependencyTable* sclk =
        hwMgr->dynamicStateInformation.VddcDependencyOnSCLK;
    if (sclk == NULL) {
        WM_REPORT("0", "The SCLK/VDDC Dependency Table does not exist.");
        return WM_Result_Failed;
    }
    *index = DependencyIndexOf(sclk, SwapWord(level->vddc.value));
    if (*index >= sclk->count) {
        WM_REPORT("0", "Unable to get std_vddc from SCLK/VDDC Dependency Table, using vddc.");
        *index = cac->count;
    } else if (*index >= cac->count && cac->count != 0) {
        WM_REPORT("0",
                  "Index from SCLK/VDDC Dependency Table exceeds the CAC Leakage Table index, "
                  "using maximum index from CAC table.");
        *index = cac->count - 1;
    }
    return WM_Result_OK;
}

/* The standard VDDC: the CAC leakage table's voltage at the VDDC's index, or with capability
 * 3:10 at the VDDC's SCLK dependency entry; the VDDC itself when neither gives one. */
WM_Result ZylGorvale_GetStdVoltageValue(ZYM_HwMgr* hwMgr, GorvaleSmcPerformanceLevel* level)
{
    const ZYM_CACLeakageTable* cac = hwMgr->dynamicStateInformation.CACLeakageTable;
    uint32_t index;
    level->stdVddc = level->vddc;
    level->stdVddc.phaseIndex = 0;
    if (cac == NULL) {
        WM_REPORT("0", "CAC Leakage Table does not exist, using vddc.");
        return WM_Result_OK;
    }
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(3, 10))) {
        index = level->vddc.index;
        if (index >= cac->count) {
            WM_REPORT("0", "Unable to get std_vddc from CAC Leakage Table, using vddc.");
        }
    } else if (CacIndexBySclk(hwMgr, cac, level, &index) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    if (index < cac->count) {
        level->stdVddc.value = SwapWord(ZYM_CACLeakageEntries(cac)[index].vddc);
    }
    return WM_Result_OK;
}

uint8_t ZylGorvale_PhaseSheddingIndex(ZYM_HwMgr* hwMgr, uint32_t voltage, uint32_t engineClock,
                                      uint32_t memoryClock)
{
    const ZYM_PhaseSheddingLimitsTable* limits =
        hwMgr->dynamicStateInformation.vddcPhaseShedLimitsTable;
    const ZYM_PhaseSheddingLimitsEntry* entries;
    uint32_t i;
    if (limits == NULL) {
        return 0;
    }
    entries = ZYM_PhaseSheddingEntries(limits);
    for (i = 0; i < limits->count; ++i) {
        if (entries[i].voltage >= voltage && entries[i].sclk >= engineClock &&
            entries[i].mclk >= memoryClock) {
            break;
        }
    }
    return (uint8_t)i;
}

void ZylGorvale_PopulateMvddValue(ZYM_HwMgr* hwMgr, uint32_t memoryClock, GorvaleSmcVoltage* mvdd)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const WM_VantaCtrl_VoltageTable* table = &data->mvddVoltageTable;
    uint32_t index;
    if (!data->mvddControl || table->count == 0) {
        return;
    }
    index = memoryClock > data->mvddSplitFrequency ? table->count - 1 : 0;
    mvdd->value = SwapWord(table->entries[index].voltage);
    mvdd->index = (uint8_t)index;
}

static uint8_t PcieGenOf(ZYM_HwMgr* hwMgr, const ZylGorvalePerformanceLevel* level)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 10)) && data->forcedPcieGen != 0xFFFF) {
        return (uint8_t)data->forcedPcieGen;
    }
    return (uint8_t)level->pcieGen;
}

WM_Result ZylGorvale_ConvertPowerLevelToSMC(ZYM_HwMgr* hwMgr,
                                            const ZylGorvalePerformanceLevel* level,
                                            GorvaleSmcPerformanceLevel* smcLevel)
{
    const ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    WM_Result result;
    smcLevel->pcieGen = PcieGenOf(hwMgr, level);
    result = ZylGorvale_CalculateSCLKParams(hwMgr, level->engineClock, &smcLevel->sclk);
    if (result == WM_Result_OK) {
        result = ZylGorvale_PopulateLevelMemory(hwMgr, level->memoryClock, smcLevel);
    }
    if (result == WM_Result_OK) {
        result = ZylGorvale_PopulateVoltageValue(hwMgr, &data->vddcVoltageTable, level->vddc,
                                                 &smcLevel->vddc);
    }
    if (result == WM_Result_OK && data->vddciControl) {
        result = ZylGorvale_PopulateVoltageValue(hwMgr, &data->vddciVoltageTable, level->vddci,
                                                 &smcLevel->vddci);
    }
    if (result == WM_Result_OK) {
        result = ZylGorvale_GetStdVoltageValue(hwMgr, smcLevel);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    if (data->phaseSheddingEnabled) {
        smcLevel->vddc.phaseIndex = ZylGorvale_PhaseSheddingIndex(
            hwMgr, level->vddc, level->engineClock, level->memoryClock);
    }
    smcLevel->levelExtraWord = ByteSwap(data->levelExtraWord);
    ZylGorvale_PopulateMvddValue(hwMgr, level->memoryClock, &smcLevel->mvdd);
    return WM_Result_OK;
}

static uint8_t WatermarkOf(ZYM_HwMgr* hwMgr, uint32_t i, uint32_t engineClock,
                           uint32_t fastWatermarkClock)
{
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 12))) {
        return engineClock >= fastWatermarkClock;
    }
    return i >= 2;
}

/* Thresholds, then the containment and SQ ramping fields. */
static WM_Result PopulateLoadtrimValues(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state,
                                        GorvaleSmcSoftwareState* smcState)
{
    WM_Result result = ZylGorvale_PopulateSMCThresholds(hwMgr, state, smcState);
    if (result == WM_Result_OK) {
        result = ZylGorvale_PopulatePowerContainmentValues(hwMgr, state, smcState);
    }
    return result == WM_Result_OK ? ZylGorvale_PopulateSQRampingValues(hwMgr, state, smcState)
                                  : result;
}

WM_Result ZylGorvale_ConvertPowerStateToSMC(ZYM_HwMgr* hwMgr, const ZylGorvalePowerState* state,
                                            GorvaleSmcSoftwareState* smcState)
{
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const uint32_t count = state->performanceLevelCount;
    KIVO_ConfigDefaults defaults = {0, 0, 0, 0};
    uint32_t fastWatermarkClock;
    uint32_t i;
    if (count == 0 || count > GORVALE_MAX_HARDWARE_POWERLEVELS) {
        WM_REPORT("(powerState->performanceLevelCount <= GORVALE_MAX_HARDWARE_POWERLEVELS)",
                  "Index of powerState->performanceLevels[] array out of boundary");
        return WM_Result_Failed;
    }
    fastWatermarkClock = (uint32_t)((uint64_t)state->performanceLevels[count - 1].engineClock *
                                    data->fastWatermarkThreshold / 100);
    data->qvxActive = ZylGorvale_HasQvxClocks(state);
    if (data->qvxActive && ZYM_ReadKey(hwMgr, "WM_DisableSMUQVXHandshake", 1) == 0) {
        smcState->flags |= GorvaleSmc_StateQvxHandshake;
    }
    if (state->dcCompatible) {
        smcState->flags |= GorvaleSmc_StateDcAllowed;
    }
    KIVO_LoadConfigDefaults(hwMgr->pKIVO, &defaults);
    data->minSclkInSelfRefresh = defaults.minEngineClockInSR;
    for (i = 0; i < count; ++i) {
        GorvaleSmcPerformanceLevel* level = &smcState->levels[i];
        const uint32_t engineClock = state->performanceLevels[i].engineClock;
        const WM_Result result =
            ZylGorvale_ConvertPowerLevelToSMC(hwMgr, &state->performanceLevels[i], level);
        if (result != WM_Result_OK) {
            return result;
        }
        if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6)) && (i == 0 || ZYM_IsCapSet(hwMgr, ZYM_CAP(3, 0)))) {
            level->deepSleepFlags = data->minSclkInSelfRefresh <= 1350 ? 0x40 : 0x20;
        }
        level->arbiterSet = (uint8_t)(i + 3);
        level->displayWatermark = WatermarkOf(hwMgr, i, engineClock, fastWatermarkClock);
        level->mcRegisterSet = ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 25)) ? (uint8_t)(i + 3) : 0;
        level->bSP = ByteSwap(i + 1 == count ? data->psp : data->dsp);
        ++smcState->levelCount;
    }
    ZylGorvale_WriteSoftRegister(hwMgr, GorvaleSoftRegister_FastWatermarkClock,
                                 fastWatermarkClock >> 9);
    return PopulateLoadtrimValues(hwMgr, state, smcState);
}

ZYLJOSTRA_TASK(TF_ZylGorvale_UploadSwState)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZylGorvalePrivateData* data = ZylGorvale_PrivateDataOf(hwMgr);
    const ZylGorvalePowerState* state = ZylGorvale_ConstStateOf(pair->newState);
    GorvaleSmcSoftwareState* image = &data->smcStateTable.driverState;
    const uint32_t bytes =
        GorvaleSmc_SoftwareStateHeader +
        (uint32_t)sizeof(GorvaleSmcPerformanceLevel) * state->performanceLevelCount;
    WM_Result result;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (state->performanceLevelCount > GORVALE_MAX_HARDWARE_POWERLEVELS) {
        WM_REPORT("(powerState->performanceLevelCount <= GORVALE_MAX_HARDWARE_POWERLEVELS)",
                  "Index of powerState->performanceLevels[] array out of boundary");
        return WM_Result_Failed;
    }
    KIVO_ZeroMemory(hwMgr->pKIVO, image, bytes);
    result = ZylGorvale_ConvertPowerStateToSMC(hwMgr, state, image);
    if (result != WM_Result_OK) {
        return result;
    }
    return Gorvale_CopyBytesToSmc(hwMgr, data->stateTableStart + GorvaleSmc_DriverStateOffset,
                                  (const uint8_t*)image, bytes, data->smcRamLimit);
}
