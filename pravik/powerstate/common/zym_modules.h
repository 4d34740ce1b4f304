/* The parts of start-up that the family back ends, the power-state table reader and the
 * thermal-controller selection provide. The front end picks a back end by family from this
 * one table; a back end whose slot is empty serves no device, so its family is answered as
 * not supported. The built-in table holds the modules of this build; a test installs its own. */
#ifndef PRAVIK_POWERSTATE_ZYM_MODULES_H
#define PRAVIK_POWERSTATE_ZYM_MODULES_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef WM_Result (*ZYM_ModuleInitialize)(ZYM_HwMgr* hwMgr);

/* A family's internal thermal controller as the external fan chips combine with it: its
 * tasks for the two thermal tables, its temperature reading and its stop. */
typedef struct ZYM_InternalThermalController {
    ZYM_TaskFunction initialize;
    ZYM_TaskFunction setTemperatureRange;
    ZYM_TaskFunction enableAlert;
    ZYM_TaskFunction disableAlert;
    ZYM_OutValueSlot getTemperature;
    ZYM_Slot stop;
} ZYM_InternalThermalController;

/* The thermal-controller drivers of the back ends, by the table's controller type; an empty
 * slot is a driver this build does not have. */
typedef struct ZYM_ThermalDrivers {
    ZYM_ModuleInitialize pindle;  /* type 7 */
    ZYM_ModuleInitialize jostra;  /* 8 */
    ZYM_ModuleInitialize tamsel;  /* 12 */
    ZYM_ModuleInitialize glent;   /* 14 on family 95 */
    ZYM_ModuleInitialize calvik;  /* 14 on family 105 */
    ZYM_ModuleInitialize farvale; /* 15 */
    ZYM_ModuleInitialize gorvale; /* 16 */
    ZYM_ModuleInitialize hirvale; /* 18 */
    ZYM_ModuleInitialize mx;      /* 19 */
    /* The internal controllers of the ADT7473 and EMC2103 combinations. */
    const ZYM_InternalThermalController* jostraInternal;
    const ZYM_InternalThermalController* farvaleInternal;
    const ZYM_InternalThermalController* gorvaleInternal;
} ZYM_ThermalDrivers;

typedef struct ZYM_Modules {
    /* The power-state table reader; an empty slot reads no table. */
    WM_Result (*tablesInitialize)(ZYM_HwMgr* hwMgr, const void* softTable, uint32_t softTableSize);
    WM_Result (*tablesUninitialize)(ZYM_HwMgr* hwMgr);
    /* The thermal-controller selection, and the dummy back end's own thermal setup; an empty
     * slot sets no controller up. */
    ZYM_ModuleInitialize thermalInitialize;
    ZYM_ModuleInitialize dummyThermalInitialize;
    /* The back ends. */
    ZYM_ModuleInitialize dummy;
    ZYM_ModuleInitialize orlin;   /* families 90, 91 */
    ZYM_ModuleInitialize glent;   /* 95 */
    ZYM_ModuleInitialize ambrel;  /* 100 with ASIC capability 194 */
    ZYM_ModuleInitialize farvale; /* 100 */
    ZYM_ModuleInitialize calvik;  /* 105 */
    ZYM_ModuleInitialize gorvale; /* 110 */
    ZYM_ModuleInitialize hirvale; /* 120 */
    ZYM_ModuleInitialize mx;      /* 125 */
    ZYM_ThermalDrivers thermalDrivers;
} ZYM_Modules;

/* The modules of this build. */
extern const ZYM_Modules ZYM_BuiltInModules;

/* Installs the table the front end uses (kept by pointer); null goes back to the built-in one. */
void ZYM_SetModules(const ZYM_Modules* modules);
const ZYM_Modules* ZYM_GetModules(void);

#ifdef __cplusplus
}
#endif

#endif
