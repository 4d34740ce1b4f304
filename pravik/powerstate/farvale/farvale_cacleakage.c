#include "pravik/powerstate/farvale/farvale_cacleakage.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmfloatingpoint.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

static const char kModule[] = "farvale_cacleakage";

enum {
    kPowerControl = 0x223,
    kScalingBits = 0x3FFF,
    kCGIndex = 0x23E,
    kCGData = 0x23F,
    kCacRegisterValue = 0x2393,
    kCacControl = 0x96F,
    kCacControlValue = 0x2750F,
    kCacByteWeights = 0xA21,
    kSoftQvxState = 0x98,
    kLeakageLutOffset = 16,
    kMessageEnableCac = 83,
    kMessageDisableCac = 84,
    kMessageEnablePowerContainment = 89,
    kMessageDisablePowerContainment = 90,
    kMessageEnableLongTermAverage = 110,
    kMessageDisableLongTermAverage = 111,
    kMessageCollectCacPowerCorrelation = 122,
    kSqThrottleOn = 0x3FFF0012,
    kSqThrottle2On = 0x781E0015,
    kSqThrottleOff = 0x3FFF3FFF,
    kSqThrottle2Off = 0x7BFF3FFF
};

#define CAP_POWER_CONTAINMENT ZYM_CAP(2, 12)
#define CAP_SQ_RAMPING ZYM_CAP(2, 13)
#define CAP_CAC ZYM_CAP(2, 14)

static void PutBig32(uint8_t* bytes, uint32_t offset, uint32_t value)
{
    bytes[offset] = (uint8_t)(value >> 24);
    bytes[offset + 1] = (uint8_t)(value >> 16);
    bytes[offset + 2] = (uint8_t)(value >> 8);
    bytes[offset + 3] = (uint8_t)value;
}

static uint32_t Big32(uint32_t value)
{
    return ZYM_ByteSwap32(value);
}

/* Scaling and the TDP limits. */

uint32_t ZylFarvale_GetScalingFactor(ZYM_HwMgr* hwMgr)
{
    const uint32_t xclk = ZylFarvale_GetXclk(hwMgr);
    if (xclk == 0) {
        return 0;
    }
    return (ZYM_ReadRegister(hwMgr, kPowerControl) & kScalingBits) * ((1000000000u / xclk) / 10000);
}

static uint32_t ToSmcPower(uint32_t value, uint32_t scaling)
{
    return value * scaling * 4;
}

WM_Result ZylFarvale_ValidatePowerLevelRequest(ZYM_HwMgr* hwMgr, uint32_t adjustment,
                                               uint32_t positive)
{
    (void)positive;
    if (ZylFarvale_GetScalingFactor(hwMgr) == 0) {
        WM_REPORT("(0 != ScalingFactor)", "Invalid SMC power scaling factor");
        return WM_Result_Failed;
    }
    if (adjustment > hwMgr->platformDescriptor.TDPUPRLimit) {
        WM_REPORT("(tdpPercentageAdjustment <= (ULONG)pHwMgr->platformDescriptor.TDPUPRLimit)",
                  "TDP adjustment exceeds TDP UPR limit");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

WM_Result ZylFarvale_CalculateAdjustedTDPLimits(ZYM_HwMgr* hwMgr, uint32_t adjustment,
                                                uint32_t positive, uint32_t* tdpLimit,
                                                uint32_t* nearTdpLimit)
{
    const ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    if (adjustment > platform->TDPUPRLimit) {
        WM_REPORT("(TDPAdjustment <= (ULONG)pHwMgr->platformDescriptor.TDPUPRLimit)",
                  "TDP adjustment exceeds TDP UPR limit");
        return WM_Result_Failed;
    }
    *tdpLimit = platform->TDPLimit * (positive ? 100 + adjustment : 100 - adjustment) / 100;
    *nearTdpLimit = platform->nearTDPLimit - platform->TDPLimit + *tdpLimit;
    return WM_Result_OK;
}

static WM_Result AdjustedLimits(ZYM_HwMgr* hwMgr, uint32_t* tdpLimit, uint32_t* nearTdpLimit)
{
    const ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    const WM_Result result = ZylFarvale_CalculateAdjustedTDPLimits(
        hwMgr, platform->TDPAdjustment, platform->TDPAdjustmentPolarity, tdpLimit, nearTdpLimit);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to calculate adjusted TDP limits");
    }
    return result;
}

/* The standard VDDC of a voltage: the CAC leakage table's VDDC at the index of the VDDC table's
 * first value at or above it; 2 when the VDDC table has none. */
static WM_Result StdVddcOf(ZYM_HwMgr* hwMgr, uint16_t vddc, const char* noVddc,
                           const char* noStdVddc, uint32_t* stdVddc)
{
    const WM_VantaCtrl_VoltageTable* table = &ZylFarvale_PrivateDataOf(hwMgr)->vddcVoltageTable;
    const ZYM_CACLeakageTable* leakage = hwMgr->dynamicStateInformation.CACLeakageTable;
    uint32_t i;
    for (i = 0; i < table->count && table->entries[i].voltage < vddc; ++i) {
    }
    if (i >= table->count) {
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule,
                      WM_Severity_Information, "%s", noVddc);
        return WM_Result_Failed;
    }
    if (leakage == NULL || i >= leakage->count) {
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule,
                      WM_Severity_Information, "%s", noStdVddc);
        return WM_Result_Failed;
    }
    *stdVddc = ZYM_CACLeakageEntries(leakage)[i].vddc;
    return WM_Result_OK;
}

/* near-TDP limit x stdMedium^2 x 90 / (stdHigh^2 x 100) from the two top levels; 0 without power
 * containment, with fewer than three levels or when a voltage is not known. */
static uint32_t PowerBoostLimit(ZYM_HwMgr* hwMgr, const ZylFarvalePowerState* state,
                                uint32_t nearTdpLimit)
{
    const uint32_t count = state->performanceLevelCount;
    uint32_t medium = 0;
    uint32_t high = 0;
    uint64_t limit;
    if (!ZYM_IsCapSet(hwMgr, CAP_POWER_CONTAINMENT) ||
        !ZylFarvale_PrivateDataOf(hwMgr)->usePowerBoostLimit) {
        return 0;
    }
    if (count < 3) {
        WM_REPORT("(powerState->performanceLevelCount >= 3)",
                  "Invalid number of performance levels");
        return 0;
    }
    if (StdVddcOf(hwMgr, state->performanceLevels[count - 2].vddc,
                  "Failed to get Vddc for Medium performance level",
                  "Failed to get stdVddc for Medium performance level", &medium) != WM_Result_OK ||
        StdVddcOf(hwMgr, state->performanceLevels[count - 1].vddc,
                  "Failed to get Vddc for High performance level",
                  "Failed to get stdVddc for High performance level", &high) != WM_Result_OK ||
        high == 0) {
        return 0;
    }
    limit = (uint64_t)nearTdpLimit * medium * medium * 90 / ((uint64_t)high * high * 100);
    if ((limit >> 32) != 0) {
        WM_REPORT("0 == (Tmp >> 32)", "PowerBoostLimit calculation overflow");
        return 0;
    }
    return (uint32_t)limit;
}

static WM_Result CopyToStateTable(ZYM_HwMgr* hwMgr, uint32_t offset, const void* bytes,
                                  uint32_t size)
{
    const ZYM_DpmRecord* jostra = &ZylFarvale_PrivateDataOf(hwMgr)->jostra;
    return jostra_CopyBytesToSmc(hwMgr, (uint16_t)(jostra->stateTableStart + offset),
                                 (const uint8_t*)bytes, size, jostra->smcRamLimit);
}

ZYLJOSTRA_TASK(TF_ZylFarvale_PopulateSmcTDPLimits)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    ZylFarvaleDpm2Limits* limits = &data->smcStateTable.dpm2Limits;
    const uint32_t scaling = ZylFarvale_GetScalingFactor(hwMgr);
    uint32_t tdpLimit = 0;
    uint32_t nearTdpLimit = 0;
    WM_Result result;
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, CAP_POWER_CONTAINMENT)) {
        return WM_Result_OK;
    }
    if (input == NULL) {
        return WM_Result_BadInput;
    }
    if (scaling == 0) {
        WM_REPORT("(0 != ScalingFactor)", "Invalid SMC power scaling factor");
        return WM_Result_Failed;
    }
    result = AdjustedLimits(hwMgr, &tdpLimit, &nearTdpLimit);
    if (result != WM_Result_OK) {
        return result;
    }
    limits->tdpLimit = Big32(ToSmcPower(tdpLimit, scaling));
    limits->nearTdpLimit = Big32(ToSmcPower(nearTdpLimit, scaling));
    limits->safePowerLimit =
        Big32(ToSmcPower(nearTdpLimit * data->dpm2.tdpSafeLimitPercent / 100, scaling));
    limits->powerBoostLimit = Big32(ToSmcPower(
        PowerBoostLimit(hwMgr, ZylFarvale_ConstStateOf((const ZYM_PowerState*)input), nearTdpLimit),
        scaling));
    result = CopyToStateTable(hwMgr, offsetof(ZylFarvaleSmcStateTable, dpm2Limits), limits,
                              (uint32_t)sizeof *limits);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to upload TDP limits to SMC");
    }
    return result;
}

/* Leakage. */

typedef struct LeakageInputs {
    const uint32_t* coefficients;
    uint32_t voltage;
    uint32_t temperature;
    uint32_t current;
} LeakageInputs;

static double LeakageForVandT(const void* inputs)
{
    const LeakageInputs* in = (const LeakageInputs*)inputs;
    const uint32_t* c = in->coefficients;
    return 1000.0 * (c[0] / 1000.0) * ZYM_Exp((c[1] / 1000.0) * (in->temperature / 1000.0)) *
           (c[2] / 1000.0) * ZYM_Exp((c[3] / 1000.0) * (in->voltage / 1000.0)) *
           (in->current / 1000.0) * (in->voltage / 1000.0);
}

WM_Result ZylFarvale_CalculateLeakageForVandT(ZYM_HwMgr* hwMgr, const uint32_t coefficients[4],
                                              uint32_t voltage, uint32_t temperature,
                                              uint32_t current, uint32_t* leakage)
{
    const LeakageInputs inputs = {coefficients, voltage, temperature, current};
    return ZYM_EvaluateLeakage(hwMgr, LeakageForVandT, &inputs, leakage);
}

static void PutLeakage(uint8_t* table, uint32_t row, uint32_t column, uint32_t value)
{
    PutBig32(table, kLeakageLutOffset + 64 * row + 4 * column, value);
}

/* Columns from first to the last of every row get the value. */
static void FillColumns(uint8_t* table, uint32_t first, uint32_t value)
{
    uint32_t row;
    uint32_t column;
    for (row = 0; row < ZylFarvale_LeakageRows; ++row) {
        for (column = first; column < ZylFarvale_LeakageColumns; ++column) {
            PutLeakage(table, row, column, value);
        }
    }
}

static uint32_t Larger(uint32_t a, uint32_t b)
{
    return a > b ? a : b;
}

static WM_Result DriverCalculatedLeakageTable(ZYM_HwMgr* hwMgr, uint32_t scaling, uint8_t* table)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const WM_VantaCtrl_VoltageTable* vddc = &data->vddcVoltageTable;
    uint32_t columns = vddc->count;
    uint32_t largest = 0;
    uint32_t row;
    uint32_t column;
    if (columns > ZylFarvale_LeakageColumns) {
        WM_REPORT("SMC_FARVALE_LKGE_LUT_NUM_OF_VOLT_ENTRIES >= tableSize", "Table size too big.");
        columns = ZylFarvale_LeakageColumns;
    }
    for (row = 0; row < ZylFarvale_LeakageRows; ++row) {
        const uint32_t temperature = Larger(8000 * (row + 1), data->minimumLeakageTemperature);
        for (column = 0; column < columns; ++column) {
            uint32_t leakage = 0;
            const WM_Result result = ZylFarvale_CalculateLeakageForVandT(
                hwMgr, data->leakageCoefficients, vddc->entries[column].voltage, temperature,
                data->cacLeakage, &leakage);
            uint32_t entry;
            if (result != WM_Result_OK) {
                WM_REPORT("WM_Result_OK == result", "Failed to calculate leakage table item.");
                return result;
            }
            entry = (uint32_t)((uint64_t)leakage * scaling * 4 / 1000);
            largest = Larger(largest, entry);
            PutLeakage(table, row, column, entry);
        }
    }
    FillColumns(table, columns, largest);
    return WM_Result_OK;
}

static WM_Result SimplifiedLeakageTable(ZYM_HwMgr* hwMgr, uint32_t scaling, uint8_t* table)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const ZYM_CACLeakageTable* leakageTable = hwMgr->dynamicStateInformation.CACLeakageTable;
    const ZYM_CACLeakageEntry* entries;
    uint32_t count;
    uint32_t largest = 0;
    uint32_t column;
    if (leakageTable == NULL) {
        WM_REPORT("NULL != pLeakageTable", "Invalid CAC leakage table.");
        return WM_Result_Failed;
    }
    count = leakageTable->count;
    if (data->vddcVoltageTable.count != count) {
        WM_REPORT("pPrivate->vddcVoltageTable.count == tableSize",
                  "Leakage table size doesn't match voltage table size.");
        count = count < data->vddcVoltageTable.count ? count : data->vddcVoltageTable.count;
    }
    if (count > ZylFarvale_LeakageColumns) {
        WM_REPORT("SMC_FARVALE_LKGE_LUT_NUM_OF_VOLT_ENTRIES >= tableSize",
                  "Leakage table size too big.");
        count = ZylFarvale_LeakageColumns;
    }
    if (count == 0) {
        WM_REPORT("0 != tableSize", "Empty leakage table.");
        return WM_Result_Failed;
    }
    entries = ZYM_CACLeakageEntries(leakageTable);
    for (column = 0; column < count; ++column) {
        const uint32_t value = ToSmcPower(entries[column].leakage, scaling);
        uint32_t row;
        largest = Larger(largest, entries[column].leakage);
        for (row = 0; row < ZylFarvale_LeakageRows; ++row) {
            PutLeakage(table, row, column, value);
        }
    }
    FillColumns(table, count, ToSmcPower(largest, scaling));
    return WM_Result_OK;
}

/* The CAC table. */

/* Byte n of the weight set as it lies in memory. */
static uint32_t WeightByte(const uint32_t* words, uint32_t n)
{
    return ((const uint8_t*)words)[n];
}

static void TakeWeightSet(ZYM_HwMgr* hwMgr)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const uint32_t* words = data->CACWeights->words;
    uint32_t i;
    for (i = 0; i < ZylFarvale_DcCacValues; ++i) {
        data->dcCacValues[i] = words[ZylFarvale_CacDcValuesWord + i];
    }
    for (i = 0; i < 4; ++i) {
        data->cacTableWords[i] = words[ZylFarvale_CacTableWordsWord + i];
    }
    data->cacWeightByte224 = (uint8_t)WeightByte(words, 224);
    data->cacWeightByte225 = (uint8_t)WeightByte(words, 225);
    data->cacLeakage = hwMgr->platformDescriptor.CACLeakage;
}

WM_Result ZylFarvale_BuildCacTable(ZYM_HwMgr* hwMgr, uint8_t* table)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const uint32_t scaling = ZylFarvale_GetScalingFactor(hwMgr);
    WM_Result result;
    KIVO_ZeroMemory(hwMgr->pKIVO, table, ZylFarvale_CacTableSize);
    TakeWeightSet(hwMgr);
    KIVO_CopyMemory(hwMgr->pKIVO, data->cacTableWords, table, sizeof data->cacTableWords);
    result = data->driverCalculateCacLeakage ? DriverCalculatedLeakageTable(hwMgr, scaling, table)
                                             : SimplifiedLeakageTable(hwMgr, scaling, table);
    if (result != WM_Result_OK) {
        return result;
    }
    PutBig32(table, 1044, data->dcCacValues[0]);
    table[1065] = data->cacWeightByte225;
    table[1066] = data->cacWeightByte224;
    table[1078] = data->ltaWindowSize;
    table[1144] = data->ltsTruncate;
    return WM_Result_OK;
}

static void DisableCacAndContainment(ZYM_HwMgr* hwMgr)
{
    WM_REPORT("WM_Result_OK == result", "Failed to initialze CAC tables, disabling CAC!");
    ZYM_ClearCap(hwMgr, CAP_CAC);
    WM_REPORT("WM_Result_OK == result",
              "Failed to initialze CAC tables, disabling power containment!");
    ZYM_ClearCap(hwMgr, CAP_POWER_CONTAINMENT);
}

ZYLJOSTRA_TASK(TF_ZylFarvale_InitializeSmcCacTables)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const uint32_t* words;
    uint8_t* table;
    WM_Result result;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, CAP_CAC)) {
        return WM_Result_OK;
    }
    table = (uint8_t*)KIVO_AllocateMemory(hwMgr->pKIVO, ZylFarvale_CacTableSize, 1);
    if (table == NULL) {
        WM_REPORT("(NULL != cacTables)", "Failed to allocate space for CAC tables");
        DisableCacAndContainment(hwMgr);
        return WM_Result_Failed;
    }
    words = data->CACWeights->words;
    ZYM_WriteRegisterField(hwMgr, kPowerControl, 0x3FFFFu,
                           (words[58] & 15u) << 14 | (words[57] & 0x3FFFu));
    result = ZylFarvale_BuildCacTable(hwMgr, table);
    if (result == WM_Result_OK) {
        result = jostra_CopyBytesToSmc(hwMgr, data->cacConfigTableStart, table,
                                       ZylFarvale_CacTableSize, data->jostra.smcRamLimit);
    }
    KIVO_ReleaseMemory(hwMgr->pKIVO, table);
    if (result != WM_Result_OK) {
        DisableCacAndContainment(hwMgr);
    }
    return result;
}

/* Hardware CAC weights. */

typedef struct WeightField {
    uint8_t word;
    uint8_t shift;
    uint8_t width;
} WeightField;

typedef struct WeightRegister {
    uint8_t index;
    uint8_t fieldCount;
    WeightField fields[5];
} WeightRegister;

static const WeightRegister kWeightRegisters[] = {
    {0x83, 3, {{0, 0, 6}, {1, 6, 6}, {2, 12, 6}}},
    {0x84, 3, {{3, 0, 6}, {4, 6, 6}, {5, 12, 6}}},
    {0x85, 4, {{6, 0, 6}, {7, 6, 6}, {8, 12, 6}, {9, 18, 6}}},
    {0x86, 4, {{10, 0, 6}, {11, 6, 6}, {12, 12, 6}, {13, 18, 6}}},
    {0x87, 5, {{14, 0, 6}, {15, 6, 6}, {16, 12, 6}, {17, 18, 6}, {18, 24, 6}}},
    {0x88, 4, {{19, 0, 6}, {20, 6, 6}, {21, 12, 6}, {22, 18, 6}}},
    {0x89, 5, {{23, 0, 6}, {24, 6, 6}, {25, 12, 6}, {26, 18, 6}, {27, 24, 6}}},
    {0x8A, 3, {{28, 0, 6}, {29, 6, 6}, {30, 24, 6}}},
    {0x8B, 5, {{31, 0, 6}, {32, 6, 6}, {33, 12, 6}, {34, 18, 6}, {35, 24, 6}}},
    {0x8C, 5, {{36, 0, 6}, {37, 6, 6}, {38, 12, 6}, {39, 18, 6}, {40, 24, 6}}},
    {0x8D, 5, {{41, 0, 6}, {42, 6, 6}, {43, 12, 6}, {44, 18, 6}, {45, 24, 6}}},
    {0x8E, 2, {{46, 0, 14}, {47, 14, 14}}},
    {0xB7, 1, {{48, 0, 14}}},
    {0xAB, 4, {{49, 16, 1}, {50, 17, 1}, {51, 18, 1}, {52, 19, 1}}},
};

static void WriteWeights(ZYM_HwMgr* hwMgr, const WeightRegister* reg, const uint32_t* words)
{
    uint32_t value;
    uint32_t i;
    ZYM_WriteRegister(hwMgr, kCGIndex, reg->index);
    value = ZYM_ReadRegister(hwMgr, kCGData);
    for (i = 0; i < reg->fieldCount; ++i) {
        const WeightField* field = &reg->fields[i];
        const uint32_t mask = ((1u << field->width) - 1u) << field->shift;
        value = (value & ~mask) | ((words[field->word] << field->shift) & mask);
    }
    ZYM_WriteRegister(hwMgr, kCGIndex, reg->index);
    ZYM_WriteRegister(hwMgr, kCGData, value);
}

ZYLJOSTRA_TASK(TF_ZylFarvale_InitializeHardwareCacManager)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const uint32_t* words;
    size_t i;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, CAP_CAC) || !data->cacConfigurationRequired) {
        return WM_Result_OK;
    }
    if (data->CACWeights == NULL) {
        WM_REPORT("(NULL != pPrivate->CACWeights)", "Invalid CAC weights!");
        return WM_Result_Failed;
    }
    words = data->CACWeights->words;
    for (i = 0; i < sizeof kWeightRegisters / sizeof kWeightRegisters[0]; ++i) {
        WriteWeights(hwMgr, &kWeightRegisters[i], words);
    }
    ZYM_WriteRegisterField(
        hwMgr, kCacRegisterValue, 0xFFFFFFu,
        (words[53] & 0xFFu) | (words[54] & 0xFFu) << 8 | (words[55] & 0xFFu) << 16);
    ZYM_WriteRegister(hwMgr, kCacControl, kCacControlValue);
    ZYM_WriteRegister(hwMgr, kCacByteWeights,
                      ((WeightByte(words, 225) & 63u) << 6 | (WeightByte(words, 224) & 63u)) * 2);
    return WM_Result_OK;
}

/* Switching CAC and containment around a state change. */

static int BothQvxClocks(const ZylFarvalePowerState* state)
{
    return state->qvxVclk != 0 && state->qvxDclk != 0;
}

static const ZylFarvalePowerState* NewStateOf(const void* input)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    return pair == NULL ? NULL : ZylFarvale_ConstStateOf(pair->newState);
}

ZYLJOSTRA_TASK(TF_ZylFarvale_NotifyQVXState)
{
    const ZylFarvalePowerState* state = NewStateOf(input);
    uint32_t active;
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    if (state == NULL) {
        return WM_Result_BadInput;
    }
    active = BothQvxClocks(state) ? 1u : 0u;
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 23))) {
        ZylFarvale_WriteSoftRegister(hwMgr, kSoftQvxState, active);
    }
    ZylFarvale_PrivateDataOf(hwMgr)->qvxActiveInNewState = active;
    return WM_Result_OK;
}

/* 1 when an enable task has work: a new state without both QVX clocks and the capability set;
 * else 0 with the task's answer (7 without input, else 1). */
static int ShouldEnable(ZYM_HwMgr* hwMgr, const void* input, uint32_t cap, WM_Result* answer)
{
    const ZylFarvalePowerState* state = NewStateOf(input);
    *answer = state == NULL ? WM_Result_BadInput : WM_Result_OK;
    return state != NULL && ZYM_IsCapSet(hwMgr, cap) && !BothQvxClocks(state);
}

/* The message; enabled = whether it answered 1, else the failure reported and 2. */
static WM_Result SendEnable(ZYM_HwMgr* hwMgr, uint8_t message, uint32_t* enabled,
                            const char* failure)
{
    *enabled = jostra_SendMsgToSmc(hwMgr, message) == WMSMC_Result_OK;
    if (!*enabled) {
        WM_REPORT("(WMSMC_Result_OK == smc_result)", failure);
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylFarvale_EnablePowerContainment)
{
    WM_Result answer;
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    if (!ShouldEnable(hwMgr, input, CAP_POWER_CONTAINMENT, &answer)) {
        return answer;
    }
    return SendEnable(hwMgr, kMessageEnablePowerContainment,
                      &ZylFarvale_PrivateDataOf(hwMgr)->powerContainmentEnabledInSmc,
                      "Failed to enable Power Containment in SMC.");
}

ZYLJOSTRA_TASK(TF_ZylFarvale_DisablePowerContainment)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    WM_Result result = WM_Result_OK;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, CAP_POWER_CONTAINMENT) || !data->powerContainmentEnabledInSmc) {
        return WM_Result_OK;
    }
    if (jostra_SendMsgToSmc(hwMgr, kMessageDisablePowerContainment) != WMSMC_Result_OK) {
        WM_REPORT("(WMSMC_Result_OK == smc_result)", "Failed to disable Power Containment in SMC.");
        result = WM_Result_Failed;
    }
    data->powerContainmentEnabledInSmc = 0;
    return result;
}

static void CollectCacPowerCorrelation(ZYM_HwMgr* hwMgr)
{
    if (jostra_SendMsgToSmc(hwMgr, kMessageCollectCacPowerCorrelation) != WMSMC_Result_OK) {
        WM_REPORT("(((uint8_t)0x01) == smc_result)",
                  "Failed to send message WMSMC_MSG_CollectCAC_PowerCorreln");
    }
}

ZYLJOSTRA_TASK(TF_ZylFarvale_EnableSmcCac)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    WM_Result answer;
    ZYLFARVALE_INPUT_TASK_ARGUMENTS();
    if (!ShouldEnable(hwMgr, input, CAP_CAC, &answer)) {
        return answer;
    }
    CollectCacPowerCorrelation(hwMgr);
    if (data->cacLongTermAverage &&
        jostra_SendMsgToSmc(hwMgr, kMessageEnableLongTermAverage) != WMSMC_Result_OK) {
        WM_REPORT("(WMSMC_Result_OK == smc_result)",
                  "Failed to enable CAC long term average, disabling LTA.");
        data->cacLongTermAverage = 0;
    }
    return SendEnable(hwMgr, kMessageEnableCac, &data->cacEnabledInSmc,
                      "Failed to enable CAC in SMC.");
}

ZYLJOSTRA_TASK(TF_ZylFarvale_DisableSmcCac)
{
    ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    uint8_t answer = WMSMC_Result_OK;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (!ZYM_IsCapSet(hwMgr, CAP_CAC) || !data->cacEnabledInSmc) {
        return WM_Result_OK;
    }
    answer = jostra_SendMsgToSmc(hwMgr, kMessageDisableCac);
    data->cacEnabledInSmc = 0;
    if (data->cacLongTermAverage) {
        answer = jostra_SendMsgToSmc(hwMgr, kMessageDisableLongTermAverage);
        if (answer != WMSMC_Result_OK) {
            WM_REPORT("WM_Result_OK == result",
                      "Failed to disable CAC long term average, disabling LTA.");
            data->cacLongTermAverage = 0;
        }
    }
    return answer == WMSMC_Result_OK ? WM_Result_OK : WM_Result_Failed;
}

/* Per-level DPM2 values. */

static WM_Result CheckLevelCounts(const ZylFarvalePowerState* state,
                                  const ZylFarvaleSmcSwState* smcState)
{
    if (state->performanceLevelCount == 0) {
        WM_REPORT("(0 != powerState->performanceLevelCount)", "No performance levels!");
        return WM_Result_Failed;
    }
    if (smcState->levelCount != state->performanceLevelCount) {
        WM_REPORT("(smcState->levelCount == powerState->performanceLevelCount)",
                  "Mismatched performance level count.");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

WM_Result ZylFarvale_PopulateSQRampingValues(ZYM_HwMgr* hwMgr, const ZylFarvalePowerState* state,
                                             ZylFarvaleSmcSwState* smcState)
{
    const uint32_t threshold = hwMgr->platformDescriptor.SQRampingThreshold;
    const WM_Result result = CheckLevelCounts(state, smcState);
    int ramping = ZYM_IsCapSet(hwMgr, CAP_SQ_RAMPING) != 0;
    uint32_t i;
    if (result != WM_Result_OK) {
        return result;
    }
    if (ramping && threshold == 0) {
        WM_REPORT("(0 != pHwMgr->platformDescriptor.SQRampingThreshold)",
                  "Invalid threshold value, SQ power throttling will be disabled.");
        ramping = 0;
    }
    for (i = 0; i < state->performanceLevelCount; ++i) {
        ZylFarvaleSmcLevel* level = &smcState->levels[i];
        const int on = ramping && state->performanceLevels[i].engineClock >= threshold;
        level->sqPowerThrottle = Big32(on ? kSqThrottleOn : kSqThrottleOff);
        level->sqPowerThrottle2 = Big32(on ? kSqThrottle2On : kSqThrottle2Off);
    }
    return WM_Result_OK;
}

/* The pulse skip of level i from its engine clock and the level below; 2 when the clocks fall
 * or the lowest clock it may run at is 0. */
static WM_Result PulseSkipOf(const ZylFarvalePrivateData* data, const ZylFarvalePowerState* state,
                             uint32_t i, uint8_t* pulseSkip)
{
    const uint32_t maximum = state->performanceLevels[i].engineClock;
    const uint32_t previous = state->performanceLevels[i - 1].engineClock;
    const uint32_t percentage =
        i + 1 == state->performanceLevelCount ? data->dpm2.maxPSPercentH : data->dpm2.maxPSPercentM;
    uint32_t minimum;
    if (maximum < previous) {
        WM_REPORT("(maxSCLK >= prevSCLK)", "Primary state SCLK is lower than previous state.");
        return WM_Result_Failed;
    }
    if (percentage == 0 || previous == maximum || BothQvxClocks(state)) {
        minimum = maximum;
    } else {
        minimum = i == 1 ? previous : previous * percentage / 100;
    }
    minimum = Larger(minimum, state->performanceLevels[0].engineClock);
    if (minimum == 0) {
        WM_REPORT("(0 != minSCLK)", "Calculated an invalid engine clock.");
        return WM_Result_Failed;
    }
    *pulseSkip = (uint8_t)(((maximum - minimum) << 8) / maximum);
    return WM_Result_OK;
}

WM_Result ZylFarvale_PopulatePowerContainmentValues(ZYM_HwMgr* hwMgr,
                                                    const ZylFarvalePowerState* state,
                                                    ZylFarvaleSmcSwState* smcState)
{
    const ZylFarvalePrivateData* data = ZylFarvale_PrivateDataOf(hwMgr);
    const uint32_t scaling = ZylFarvale_GetScalingFactor(hwMgr);
    uint32_t tdpLimit = 0;
    uint32_t nearTdpLimit = 0;
    uint32_t boost;
    uint32_t smcBoost;
    WM_Result result;
    uint32_t i;
    if (!ZYM_IsCapSet(hwMgr, CAP_POWER_CONTAINMENT)) {
        return WM_Result_OK;
    }
    result = CheckLevelCounts(state, smcState);
    if (result == WM_Result_OK) {
        result = AdjustedLimits(hwMgr, &tdpLimit, &nearTdpLimit);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    boost = PowerBoostLimit(hwMgr, state, nearTdpLimit);
    smcBoost = Big32(ToSmcPower(boost, scaling));
    if (CopyToStateTable(hwMgr, offsetof(ZylFarvaleSmcStateTable, dpm2Limits.powerBoostLimit),
                         &smcBoost, (uint32_t)sizeof smcBoost) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to upload PowerBoostLimit to SMC");
        boost = 0;
    }
    for (i = 0; i < state->performanceLevelCount; ++i) {
        ZylFarvaleSmcLevel* level = &smcState->levels[i];
        const int top = i + 1 == state->performanceLevelCount;
        level->maxPulseSkip = 0;
        level->nearTdpDec = i == 0 ? 0 : data->dpm2.nearTdpDec;
        level->aboveSafeInc = i == 0 ? 0 : data->dpm2.aboveSafeInc;
        level->belowSafeInc = i == 0 ? 0 : data->dpm2.belowSafeInc;
        if (boost != 0 && (i == 0 || !top)) {
            level->dpm2Flags |= ZylFarvale_Dpm2PowerBoost;
        }
        if (i != 0) {
            result = PulseSkipOf(data, state, i, &level->maxPulseSkip);
            if (result != WM_Result_OK) {
                return result;
            }
        }
    }
    return WM_Result_OK;
}

void ZylFarvale_PopulateDPM2Values(ZYM_HwMgr* hwMgr, const ZylFarvalePowerState* state,
                                   ZylFarvaleSmcSwState* smcState)
{
    if (ZylFarvale_PopulatePowerContainmentValues(hwMgr, state, smcState) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to populate Power Containment parameters.");
        ZYM_ClearCap(hwMgr, CAP_POWER_CONTAINMENT);
    }
    if (ZylFarvale_PopulateSQRampingValues(hwMgr, state, smcState) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Failed to populate SQ Ramping values.");
        ZYM_ClearCap(hwMgr, CAP_SQ_RAMPING);
    }
}
