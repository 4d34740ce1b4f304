/* Loadtrim power containment of the Gorvale back end, its records and arithmetic: the per-variant
 * Loadtrim and DTE records, the leakage formulas and the leakage look-up table of the SMC CAC
 * table, the SMC DTE table, the adjusted TDP limits and the power efficiency ratio. Words the SMC
 * reads are big-endian. */
#ifndef PRAVIK_POWERSTATE_GORVALE_CACLEAKAGE_H
#define PRAVIK_POWERSTATE_GORVALE_CACLEAKAGE_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZylGorvale_LeakageRows = 16,
    ZylGorvale_LeakageColumns = 32,
    ZylGorvale_LeakageTableSize = 2 * ZylGorvale_LeakageRows * ZylGorvale_LeakageColumns,
    ZylGorvale_DteStages = 5,
    ZylGorvale_DteTemperatureEntries = 16,
    ZylGorvale_SmcDteTableSize = 204,
    /* The DTE table's first row temperature and step, degrees C. */
    ZylGorvale_DteFirstTemperature = 60,
    ZylGorvale_DteTemperatureStep = 4
};

/* One per chip variant (60 bytes). */
typedef struct ZylGorvaleLoadtrimData {
    uint32_t cacWindow; /* bits 0-23 go to 0x22E */
    uint32_t ltaWindowSize;
    uint8_t ltsTruncate;
    uint8_t shiftN;
    uint8_t operatingTemperature;
    uint8_t reserved0;
    int32_t coefficients[7]; /* c0 and c1 are not read */
    uint32_t fixedKt;        /* x 10^8 */
    uint32_t lkgeLutV0Percent;
    uint8_t reserved1[8];
    uint32_t enablePowerContainmentByDefault;
} ZylGorvaleLoadtrimData;

/* The digital temperature estimator of a variant (208 bytes). */
typedef struct ZylGorvaleDteData {
    uint32_t tau[ZylGorvale_DteStages];
    uint32_t R[ZylGorvale_DteStages];
    uint32_t K; /* filter stages */
    uint32_t T0;
    uint32_t MaxT;
    uint8_t windowSize;
    uint8_t temperatureSelect;
    uint8_t dteMode;
    uint8_t temperatureDependentCount;
    uint8_t tLimits[ZylGorvale_DteTemperatureEntries];
    uint32_t tdepTau[ZylGorvale_DteTemperatureEntries];
    uint32_t tdepR[ZylGorvale_DteTemperatureEntries];
    uint32_t threshold;
    uint32_t enableDteByDefault;
} ZylGorvaleDteData;

/* trunc(c2 e^(c3 V) x current / 100 x e^(kt T) / e^(kt c6) x V x 1000), kt = c4 V + c5, with
 * the coefficients / 10^8, V = vddc / 1000 and T = temperature / 1000. */
WM_Result ZylGorvale_CalculateLeakageForVandT(ZYM_HwMgr* hwMgr, const int32_t coefficients[7],
                                              uint32_t vddc, int32_t temperature, uint32_t current,
                                              uint32_t* leakage);
/* trunc(fixedKt x current / 100 x c2 e^(c3 V) x V x 1000), the same scales. */
WM_Result ZylGorvale_CalculateLeakageForV(ZYM_HwMgr* hwMgr, const int32_t coefficients[7],
                                          uint32_t fixedKt, uint32_t vddc, uint32_t current,
                                          uint32_t* leakage);
/* The highest and the lowest voltage of the CAC leakage table, the lowest taken percent lower;
 * 2 when the table or the percent is invalid or the two do not make a range. */
WM_Result ZylGorvale_GetCacStdVoltageMaxMin(ZYM_HwMgr* hwMgr, uint32_t percent, uint32_t* max,
                                            uint32_t* min);
/* The leakage look-up table at the start of table: column 31 - j at vmax - j x step, row r at
 * 60 + 4r degrees C (withTemperature) or the simplified fixed-kt value in every row. */
WM_Result ZylGorvale_BuildLeakageTable(ZYM_HwMgr* hwMgr, const ZylGorvaleLoadtrimData* data,
                                       uint32_t current, uint32_t vmax, uint32_t step,
                                       int withTemperature, uint8_t* table);
/* The SMC DTE table of the record, stages and temperature entries bounded to the table; 2 when
 * the record has no stage. */
WM_Result ZylGorvale_BuildDteTable(const ZylGorvaleDteData* dte,
                                   uint8_t table[ZylGorvale_SmcDteTableSize]);
/* The TDP limit adjusted by the percent (positive: up) and its near-TDP limit; 2 when the
 * adjustment exceeds the UPR limit. */
WM_Result ZylGorvale_CalculateAdjustedTDPLimits(ZYM_HwMgr* hwMgr, uint32_t adjustment,
                                                uint32_t positive, uint32_t* tdpLimit,
                                                uint32_t* nearTdpLimit);
/* ((1000 + margin) x current^2 x 1024 / 1000) / previous^2; 0 for a VDDC of 0 or an overflow. */
uint16_t ZylGorvale_CalculatePowerEfficiencyRatio(uint32_t margin, uint32_t previousVddc,
                                                  uint32_t currentVddc);

#ifdef __cplusplus
}
#endif

#endif
