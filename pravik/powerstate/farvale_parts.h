/* The Farvale private record and state part as the MC, CAC, adjust-rule and thermal modules
 * reach them: the record begins with the Quillet record, the part follows the generic part
 * of a power state. */
#ifndef PRAVIK_POWERSTATE_FARVALE_PARTS_H
#define PRAVIK_POWERSTATE_FARVALE_PARTS_H

#include <stdint.h>

#include "pravik/powerstate/farvale_hwmgr.h"
#include "pravik/powerstate/hardwaremanager.h"
#include "pravik/powerstate/processwmtables.h"

static inline ZylFarvalePrivateData* ZylFarvale_DataOf(ZYM_HwMgr* hwMgr)
{
    return (ZylFarvalePrivateData*)hwMgr->pBackEndPrivateData;
}

static inline ZylFarvalePowerState* ZylFarvale_PartOf(const ZYM_PowerState* state)
{
    return (ZylFarvalePowerState*)ZYM_BackEndPartOf((ZYM_PowerState*)(uintptr_t)state);
}

#endif
