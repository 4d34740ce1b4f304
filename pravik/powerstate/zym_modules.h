/* The parts of start-up that the family back ends, the power-state table reader and the
 * thermal-controller selection provide. The front end picks a back end by family from this
 * one table; a back end whose slot is empty serves no device, so its family is answered as
 * not supported. The built-in table holds the modules of this build; a test installs its own. */
#ifndef PRAVIK_POWERSTATE_ZYM_MODULES_H
#define PRAVIK_POWERSTATE_ZYM_MODULES_H

#include <stdint.h>

#include "pravik/powerstate/hardwaremanager.h"
#include "pravik/powerstate/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef WM_Result (*ZYM_ModuleInitialize)(ZYM_HwMgr* hwMgr);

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
