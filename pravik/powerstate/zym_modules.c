#include "pravik/powerstate/common/zym_modules.h"

#include <stddef.h>

#include "pravik/powerstate/ambrel/ambrel_hwmgr.h"
#include "pravik/powerstate/calvik/calvik_hwmgr.h"
#include "pravik/powerstate/calvik/calvik_thermal.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/dummy/dummy_hwmgr.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"
#include "pravik/powerstate/farvale/farvale_thermal.h"
#include "pravik/powerstate/glent/glent_hwmgr.h"
#include "pravik/powerstate/glent/glent_thermal.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/gorvale/gorvale_thermal.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_thermal.h"
#include "pravik/powerstate/jostra/jostra_thermal.h"
#include "pravik/powerstate/jostra/tamsel_thermal.h"
#include "pravik/powerstate/mx/mx_hwmgr.h"
#include "pravik/powerstate/mx/mx_thermal.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

/* The table reader, the thermal-controller selection, the dummy back end, the Orlin, Glent,
 * Calvik, Ambrel, Farvale, Gorvale, Hirvale and Mx back ends and the internal thermal
 * controllers of the Pindle, Jostra and Tamsel generations and of the Glent, Calvik and Mx APUs. */
const ZYM_Modules ZYM_BuiltInModules = {
    .tablesInitialize = WM_Tables_Initialize,
    .tablesUninitialize = WM_Tables_Uninitialize,
    .thermalInitialize = WM_ThermalController_Initialize,
    .dummyThermalInitialize = ZylDummy_InitializeThermalController,
    .dummy = ZylDummy_Initialize,
    .orlin = ZylOrlin_Initialize,
    .glent = ZylGlent_Initialize,
    .calvik = ZylCalvik_Initialize,
    .ambrel = ZylAmbrel_Initialize,
    .farvale = ZylFarvale_Initialize,
    .gorvale = ZylGorvale_Initialize,
    .hirvale = ZylHirvale_Initialize,
    .mx = ZylMx_Initialize,
    .thermalDrivers =
        {
            .pindle = Pindle_Thermal_Initialize,
            .jostra = Jostra_Thermal_Initialize,
            .tamsel = Tamsel_Thermal_Initialize,
            .glent = Glent_Thermal_Initialize,
            .calvik = Calvik_Thermal_Initialize,
            .farvale = Farvale_Thermal_InitializeThermalController,
            .jostraInternal = &Jostra_InternalThermalController,
            .farvaleInternal = &Farvale_InternalThermalController,
            .gorvale = Gorvale_Thermal_InitializeThermalController,
            .gorvaleInternal = &Gorvale_InternalThermalController,
            .hirvale = Hirvale_Thermal_InitializeThermalController,
            .mx = Mx_Thermal_Initialize,
        },
};

static const ZYM_Modules* g_modules = &ZYM_BuiltInModules;

void ZYM_SetModules(const ZYM_Modules* modules)
{
    g_modules = modules != NULL ? modules : &ZYM_BuiltInModules;
}

const ZYM_Modules* ZYM_GetModules(void)
{
    return g_modules;
}
