/*
 * Turns coefficients, voltages and variant records into the numbers and byte tables that the SMC
 * reads. ZylGorvale_BuildLeakageTable steps through voltages and rows and gets its values from one
 * of two leakage formulas, whose inputs travel in a LeakageInputs record to a callback run by
 * ZYM_EvaluateLeakage. ZylGorvale_BuildDteTable lays out a DTE record at fixed byte offsets, and
 * the rest derives a voltage range, TDP limits and an efficiency ratio. No state is kept here
 * between calls; results go to the caller's buffers and pointers.
 */
#include "pravik/powerstate/gorvale/gorvale_cacleakage.h"

#include <stddef.h>

#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmfloatingpoint.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/farvale/farvale_cacleakage.h"

static const char kModule[] = "gorvale_cacleakage";

/* Byte offsets in the DTE table: four single bytes at 52 to 55, then the 16 temperature limits at
   56 to 71. */
enum { kDteTemperatureCount = 52, kDteTLimits = 56 };

/* Stores just the low 16 bits, high byte first. PutBig32 relies on the dropped upper bits when it
   passes its whole value for the low half. */
static void PutBig16(uint8_t* bytes, uint32_t offset, uint32_t value)
{
    bytes[offset] = (uint8_t)(value >> 8);
    bytes[offset + 1] = (uint8_t)value;
}

/* 0x12345678 is stored as the bytes 12 34 56 78. */
static void PutBig32(uint8_t* bytes, uint32_t offset, uint32_t value)
{
    PutBig16(bytes, offset, value >> 16);
    PutBig16(bytes, offset + 2, value);
}

/* Leakage. */

typedef struct LeakageInputs {
    /* Borrowed from the caller, so the array must outlive the evaluation. */
    const int32_t* c;
    /* Read by LeakageForV alone, as degrees is by LeakageForVandT; each caller sets the field its
       formula does not read to 0. */
    double fixedKt;
    double volts;
    double degrees;
    double current;
} LeakageInputs;

static double Scaled(uint32_t value)
{
    return value / 100000000.0;
}

/* c4 and c5 keep their sign through this function. c2 and c3 go through Scaled as unsigned words,
   so a negative value there would turn into a large positive one. */
static double SignedScaled(int32_t value)
{
    return value / 100000000.0;
}

static double VoltageTerm(const LeakageInputs* in)
{
    return Scaled((uint32_t)in->c[2]) * ZYM_Exp(Scaled((uint32_t)in->c[3]) * in->volts);
}

static double LeakageForVandT(const void* inputs)
{
    const LeakageInputs* in = (const LeakageInputs*)inputs;
    const double kt = SignedScaled(in->c[4]) * in->volts + SignedScaled(in->c[5]);
    /* c6 is in whole degrees and is not divided by 10^8. At a temperature equal to c6 the two
       exponentials cancel, and the result depends on voltage and current alone. */
    return VoltageTerm(in) * (in->current / 100.0) *
           (ZYM_Exp(kt * in->degrees) / ZYM_Exp(kt * (uint32_t)in->c[6])) * in->volts * 1000.0;
}

static double LeakageForV(const void* inputs)
{
    const LeakageInputs* in = (const LeakageInputs*)inputs;
    return in->fixedKt * (in->current / 100.0) * VoltageTerm(in) * in->volts * 1000.0;
}

WM_Result ZylGorvale_CalculateLeakageForVandT(ZYM_HwMgr* hwMgr, const int32_t coefficients[7],
                                              uint32_t vddc, int32_t temperature, uint32_t current,
                                              uint32_t* leakage)
{
    const LeakageInputs inputs = {coefficients, 0, vddc / 1000.0, temperature / 1000.0, current};
    return ZYM_EvaluateLeakage(hwMgr, LeakageForVandT, &inputs, leakage);
}

WM_Result ZylGorvale_CalculateLeakageForV(ZYM_HwMgr* hwMgr, const int32_t coefficients[7],
                                          uint32_t fixedKt, uint32_t vddc, uint32_t current,
                                          uint32_t* leakage)
{
    const LeakageInputs inputs = {coefficients, Scaled(fixedKt), vddc / 1000.0, 0, current};
    return ZYM_EvaluateLeakage(hwMgr, LeakageForV, &inputs, leakage);
}

WM_Result ZylGorvale_GetCacStdVoltageMaxMin(ZYM_HwMgr* hwMgr, uint32_t percent, uint32_t* max,
                                            uint32_t* min)
{
    const ZYM_CACLeakageTable* table = hwMgr->dynamicStateInformation.CACLeakageTable;
    const ZYM_CACLeakageEntry* entries;
    /* Start values that the first entry replaces, whatever its voltage. */
    uint32_t highest = 0;
    uint32_t lowest = 0xFFFFFFFFu;
    uint32_t i;
    if (table == NULL) {
        WM_REPORT("NULL != pCacTable", "Invalid CAC table");
        return WM_Result_Failed;
    }
    if (percent > 100) {
        WM_REPORT("100 >= Lkge_lut_V0_Percent", "Invalid Lkge_lut_v0_Percent.");
        return WM_Result_Failed;
    }
    entries = ZYM_CACLeakageEntries(table);
    for (i = 0; i < table->count; ++i) {
        highest = entries[i].vddc > highest ? entries[i].vddc : highest;
        lowest = entries[i].vddc < lowest ? entries[i].vddc : lowest;
    }
    /* With percent 5 a lowest voltage of 900 becomes 95 x 900 / 100 = 855. The product is taken in
       64 bits so that it cannot wrap. An empty table gives 0, which the range test below turns
       into a failure. */
    lowest = table->count == 0 ? 0 : (uint32_t)((uint64_t)(100 - percent) * lowest / 100);
    if (lowest > 0xFFFF) {
        WM_REPORT("0xFFFF >= minVoltage", "Overflow in Min Voltage calculation.");
        return WM_Result_Failed;
    }
    /* A percent of 100 brings the lowest voltage to 0 and fails here too. max and min are written
       after this last test, so a failed call leaves them untouched. */
    if (highest < lowest || highest == 0 || lowest == 0) {
        WM_REPORT("(maxV >= minV) && (0 != maxV) && (0 != minV)",
                  "Failed to find Max/Min Voltages");
        return WM_Result_Failed;
    }
    *max = highest;
    *min = lowest;
    return WM_Result_OK;
}

static void PutLeakage(uint8_t* table, uint32_t row, uint32_t column, uint32_t leakage)
{
    /* An entry holds a quarter of the leakage in 16 bits: 1000 is stored as 250, and 262144 or
       more stays at 0xFFFF instead of wrapping. */
    const uint32_t value = leakage >> 2;
    /* Rows follow one another with 32 two-byte entries each, so row 1, column 0 is at byte 64. */
    PutBig16(table, 2 * (row * ZylGorvale_LeakageColumns + column),
             value > 0xFFFF ? 0xFFFF : value);
}

static WM_Result LeakageCell(ZYM_HwMgr* hwMgr, const ZylGorvaleLoadtrimData* data, uint32_t current,
                             uint32_t voltage, uint32_t row, int withTemperature, uint32_t* leakage)
{
    /* Row 0 is 60 degrees and row 15 is 120. The formula takes thousandths of a degree, hence the
       factor of 1000 below. */
    const int32_t degrees =
        ZylGorvale_DteFirstTemperature + ZylGorvale_DteTemperatureStep * (int32_t)row;
    return withTemperature
               ? ZylGorvale_CalculateLeakageForVandT(hwMgr, data->coefficients, voltage,
                                                     degrees * 1000, current, leakage)
               : ZylGorvale_CalculateLeakageForV(hwMgr, data->coefficients, data->fixedKt, voltage,
                                                 current, leakage);
}

WM_Result ZylGorvale_BuildLeakageTable(ZYM_HwMgr* hwMgr, const ZylGorvaleLoadtrimData* data,
                                       uint32_t current, uint32_t vmax, uint32_t step,
                                       int withTemperature, uint8_t* table)
{
    uint32_t row;
    uint32_t j;
    for (j = 0; j < ZylGorvale_LeakageColumns; ++j) {
        /* Column 31 holds vmax and column 0 holds vmax - 31 x step. The subtraction is unsigned,
           so vmax must not be below 31 x step. */
        const uint32_t column = ZylGorvale_LeakageColumns - 1 - j;
        /* Lives across all rows of a column: without temperature it is computed at row 0 and the
           other 15 rows reuse it. */
        uint32_t leakage = 0;
        for (row = 0; row < ZylGorvale_LeakageRows; ++row) {
            if ((withTemperature || row == 0) &&
                LeakageCell(hwMgr, data, current, vmax - j * step, row, withTemperature,
                            &leakage) != WM_Result_OK) {
                /* Cells filled before the failure stay in the table, so the caller must not use it
                   after this result. */
                WM_REPORT("WM_Result_OK == result", "Failed to calculate leakage table item.");
                return WM_Result_Failed;
            }
            PutLeakage(table, row, column, leakage);
        }
    }
    return WM_Result_OK;
}

/* The DTE table. */

static uint32_t Bounded(uint32_t value, uint32_t limit, const char* condition, const char* message)
{
    /* An excess is cut with a warning and not refused; the caller goes on with the first limit
       items. */
    if (value > limit) {
        WM_WARN(condition, message);
        return limit;
    }
    return value;
}

static void PutWords(uint8_t* table, uint32_t offset, const uint32_t* words, uint32_t count)
{
    uint32_t i;
    for (i = 0; i < count; ++i) {
        PutBig32(table, offset + 4 * i, words[i]);
    }
}

WM_Result ZylGorvale_BuildDteTable(const ZylGorvaleDteData* dte,
                                   uint8_t table[ZylGorvale_SmcDteTableSize])
{
    uint32_t stages;
    uint32_t entries;
    uint32_t i;
    /* Also keeps stages - 1 below from wrapping, as the count is unsigned. */
    if (dte->K == 0) {
        WM_REPORT("0 != pDteData->K", "Invalid DTE table size");
        return WM_Result_Failed;
    }
    stages = Bounded(dte->K, ZylGorvale_DteStages, "(pDteData->K <= SMC_GORVALE_DTE_STAGES)",
                     "DTE Table size too big, truncating.");
    entries = Bounded(dte->temperatureDependentCount, ZylGorvale_DteTemperatureEntries,
                      "(pDteData->Tdep_count <= SMC_GORVALE_DTE_TEMP_ENTRIES)",
                      "DTE temperature dependent table size too big, truncating.");
    /* Cleared first because unused stages and temperature entries are not written later and so
       read as 0. */
    for (i = 0; i < ZylGorvale_SmcDteTableSize; ++i) {
        table[i] = 0;
    }
    /* With temperature entries the last stage's tau and R are left out. For K = 5 four words of
       each are written, the fifth ones at bytes 16 and 36 stay 0, and the count at byte 40 still
       says 5. */
    PutWords(table, 0, dte->tau, entries != 0 ? stages - 1 : stages);
    PutWords(table, 20, dte->R, entries != 0 ? stages - 1 : stages);
    PutBig32(table, 40, stages);
    PutBig32(table, 44, dte->T0);
    PutBig32(table, 48, dte->MaxT);
    table[kDteTemperatureCount] = dte->windowSize;
    table[kDteTemperatureCount + 1] = (uint8_t)entries;
    table[kDteTemperatureCount + 2] = dte->temperatureSelect;
    table[kDteTemperatureCount + 3] = dte->dteMode;
    for (i = 0; i < entries; ++i) {
        table[kDteTLimits + i] = dte->tLimits[i];
    }
    /* Sixteen words fill bytes 72 to 135 and the next sixteen 136 to 199, which leaves 200 to 203
       for the threshold, the end of the 204 bytes. */
    PutWords(table, 72, dte->tdepTau, entries);
    PutWords(table, 136, dte->tdepR, entries);
    PutBig32(table, 200, dte->threshold);
    return WM_Result_OK;
}

/* TDP limits and the efficiency ratio. */

WM_Result ZylGorvale_CalculateAdjustedTDPLimits(ZYM_HwMgr* hwMgr, uint32_t adjustment,
                                                uint32_t positive, uint32_t* tdpLimit,
                                                uint32_t* nearTdpLimit)
{
    const ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    const uint32_t tdp = platform->TDPLimit;
    const uint32_t near = platform->nearTDPLimitAdjusted;
    if (adjustment > platform->TDPUPRLimit) {
        WM_REPORT("(TDPAdjustment <= (ULONG)pHwMgr->platformDescriptor.TDPUPRLimit)",
                  "TDP adjustment exceeds TDP UPR limit");
        return WM_Result_Failed;
    }
    /* Limits of 200 and 180 with 10 percent become 220 and 200 upwards, or 180 and 160 downwards:
       the gap between the two is kept. Downwards the near limit stops at 0 where the subtraction
       would wrap. */
    if (positive) {
        *tdpLimit = (100 + adjustment) * tdp / 100;
        *nearTdpLimit = near - tdp + *tdpLimit;
    } else {
        *tdpLimit = (100 - adjustment) * tdp / 100;
        *nearTdpLimit = tdp - *tdpLimit < near ? near - (tdp - *tdpLimit) : 0;
    }
    /* Results out of range are reported only; both limits stay written and the call still returns
       OK. */
    if (*tdpLimit == 0 || *tdpLimit > 2 * tdp) {
        WM_REPORT("(0 != *pTDPLimit) && (*pTDPLimit <= 2 * TDPLimit)", "TDPLimit is out of range.");
    }
    if (*nearTdpLimit == 0 || *nearTdpLimit >= *tdpLimit) {
        WM_REPORT("(0 != *pNearTDPLimit) && (*pNearTDPLimit < *pTDPLimit)",
                  "NearTDPLimit is out of range.");
    }
    return WM_Result_OK;
}

uint16_t ZylGorvale_CalculatePowerEfficiencyRatio(uint32_t margin, uint32_t previousVddc,
                                                  uint32_t currentVddc)
{
    uint64_t ratio;
    if (previousVddc == 0 || currentVddc == 0) {
        WM_REPORT("(0 != prev_std_vddc) && (0 != curr_std_vddc)",
                  "Invalid vddc for PowerEfficiencyRatio");
        return 0;
    }
    /* Margin 0 with equal voltages gives 1024, and 1000 before with 1100 now gives 1239. A current
       voltage eight times the previous one gives 65536, which does not fit 16 bits, so the answer
       is 0. */
    ratio = ((1000 + (uint64_t)margin) * currentVddc * currentVddc * 1024 / 1000) /
            ((uint64_t)previousVddc * previousVddc);
    if (ratio > 0xFFFF) {
        WM_REPORT("0xFFFF >= PowerEfficiencyRatio", "PowerEfficiencyRatio overflow");
        return 0;
    }
    return (uint16_t)ratio;
}
