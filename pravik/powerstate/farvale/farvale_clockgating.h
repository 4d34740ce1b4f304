/* The clock-gating register tables of the Farvale chips: coarse grain (CGCG) and medium grain
 * (MGCG) through the index/data pair 0x23E/0x23F with the shader-engine selects 0x200B and
 * 0xFF1, and the memory light-sleep (LS) enables; the throttling event sources. */
#ifndef PRAVIK_POWERSTATE_FARVALE_CLOCKGATING_H
#define PRAVIK_POWERSTATE_FARVALE_CLOCKGATING_H

#include "pravik/powerstate/common/cg_register_triples.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZylFarvale_CGCGDefaults,
    ZylFarvale_CGCGEnable,
    ZylFarvale_CGCGDisable,
    ZylFarvale_MGCGDefaults,
    ZylFarvale_MGCGEnable,
    ZylFarvale_MGCGDisable,
    ZylFarvale_LSDefaults,
    ZylFarvale_LSEnable,
    ZylFarvale_LSDisable,
    ZylFarvale_ClockGatingTables
};

const ZylAmbrelRegisterTable* ZylFarvale_ClockGatingTable(uint32_t which);

/* CGCG tasks run with capability 0:22, MGCG without 1:7, LS without 2:17. */
ZYLJOSTRA_TASK(TF_ZylFarvale_ProgramCGCGDefaults);
ZYLJOSTRA_TASK(TF_ZylFarvale_EnableCGCG);
ZYLJOSTRA_TASK(TF_ZylFarvale_DisableCGCG);
ZYLJOSTRA_TASK(TF_ZylFarvale_ProgramMGCGDefaults);
ZYLJOSTRA_TASK(TF_ZylFarvale_EnableMGCG);
ZYLJOSTRA_TASK(TF_ZylFarvale_DisableMGCG);
ZYLJOSTRA_TASK(TF_ZylFarvale_ProgramLSDefaults);
ZYLJOSTRA_TASK(TF_ZylFarvale_EnableLS);
ZYLJOSTRA_TASK(TF_ZylFarvale_DisableLS);

/* addDPMEventSource and removeDPMEventSource (bit 0 thermal, bit 1 external), and the thermal
 * source's tasks of the enable and disable tables. */
WM_Result ZylFarvale_AddDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t bit);
WM_Result ZylFarvale_RemoveDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t bit);
ZYLJOSTRA_TASK(TF_ZylFarvale_EnableThermalEventSource);
ZYLJOSTRA_TASK(TF_ZylFarvale_DisableThermalEventSource);

#ifdef __cplusplus
}
#endif

#endif
