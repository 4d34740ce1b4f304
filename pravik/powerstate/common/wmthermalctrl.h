/* The thermal-controller selection: picks the driver that the power-state table's controller
 * type names, registers its I2C line and fills the thermal and fan slots with safe defaults
 * before the driver overrides them. The drivers of the family back ends plug in through the
 * modules table (zym_modules.h); the external I2C chips are this library's own. */
#ifndef PRAVIK_POWERSTATE_WMTHERMALCTRL_H
#define PRAVIK_POWERSTATE_WMTHERMALCTRL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the getFanSpeedInfo slot answers. */
struct ZYM_FanSpeedInfo {
    uint32_t minPercent;
    uint32_t maxPercent;
    uint32_t minRPM;
    uint32_t maxRPM;
    uint32_t supportsPercentRead;
    uint32_t supportsPercentWrite;
    uint32_t supportsRPMRead;
    uint32_t supportsRPMWrite;
};

/* The input of the start and temperature-range tables, thousandths of a degree Celsius. */
typedef struct WM_TemperatureRange {
    int32_t minTemperature;
    int32_t maxTemperature;
} WM_TemperatureRange;

/* Thermal controller types of the power-state table. */
enum {
    WM_ThermalController_Internal = 0,
    WM_ThermalController_LM63 = 1,
    WM_ThermalController_LM64 = 5,
    WM_ThermalController_Pindle = 7,
    WM_ThermalController_Jostra = 8,
    WM_ThermalController_ADT7473 = 9,
    WM_ThermalController_ExternalGPIO = 11,
    WM_ThermalController_Tamsel = 12,
    WM_ThermalController_Glent = 14,
    WM_ThermalController_Farvale = 15,
    WM_ThermalController_Gorvale = 16,
    WM_ThermalController_LM96163 = 17,
    WM_ThermalController_Hirvale = 18,
    WM_ThermalController_Mx = 19,
    WM_ThermalController_ADT7473WithInternal = 137,
    WM_ThermalController_EMC2103WithInternal = 141
};

WM_Result WM_ThermalController_Initialize(ZYM_HwMgr* hwMgr);
/* Builds startThermalControllerTable and then setTemperatureRangeTable; when the second fails
 * the first is destroyed again. The first failure is answered. */
WM_Result WM_ThermalController_BuildTables(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* start,
                                           const ZYM_MasterTable* range);
/* Types 0 and 11: a start table and a temperature-range table of one check each, and a
 * temperature query that has a temperature only with capability 1:26. */
WM_Result WM_ThermalController_InitializeInternal(ZYM_HwMgr* hwMgr);

WM_Result TF_WM_InternalThermal_Check(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                      WM_Result resultSoFar);
/* 1 with capability 1:26, else 13; writes no temperature. */
WM_Result WM_InternalThermal_GetTemperature(ZYM_HwMgr* hwMgr, uint32_t* temperature);

#ifdef __cplusplus
}
#endif

#endif
