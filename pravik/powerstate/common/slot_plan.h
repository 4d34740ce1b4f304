/* How a back end fills its hardware-manager slots: the defaults, its own sets, the thermal
 * interrupt pair of its controller, and the sets the AC/DC-throttling and BACO capabilities
 * choose. */
#ifndef PRAVIK_POWERSTATE_COMMON_SLOT_PLAN_H
#define PRAVIK_POWERSTATE_COMMON_SLOT_PLAN_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/interrupt_records.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZYM_SlotPlan {
    const ZYM_HwMgrFunctions* const* sets; /* installed in order over the defaults; NULL ends */
    uint8_t internalThermalType;
    const ZYM_ThermalInterruptSlots* thermal; /* none: the thermal slots stay as they are */
    const ZYM_HwMgrFunctions* hardwareDC;     /* with capability 0:24 (AC/DC throttling) */
    const ZYM_HwMgrFunctions* noHardwareDC;   /* without it */
    const ZYM_HwMgrFunctions* baco;           /* with capability 2:3 (BACO) */
} ZYM_SlotPlan;

/* isHardwareDCActive answering 0: the set of a chip without AC/DC throttling. */
extern const ZYM_HwMgrFunctions ZYM_NoHardwareDCFunctions;

void ZYM_FillSlotsByPlan(ZYM_HwMgr* hwMgr, const ZYM_SlotPlan* plan);

#ifdef __cplusplus
}
#endif

#endif
