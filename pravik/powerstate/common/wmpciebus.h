/* The GPU's PCI Express link from its configuration space: the speed and the current and the
 * highest width of the link, found through the PCI Express capability. */
#ifndef PRAVIK_POWERSTATE_WMPCIEBUS_H
#define PRAVIK_POWERSTATE_WMPCIEBUS_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ZYM_BusParameters {
    uint32_t linkSpeed;    /* MT/s: 2500, 5000 or 8000 */
    uint32_t currentWidth; /* lanes */
    uint32_t maximumWidth;
};

/* The back ends' getBusParameters slot; the record is zeroed before it is filled. */
WM_Result WMPCIeBus_GetBusParameters(ZYM_HwMgr* hwMgr, ZYM_BusParameters* parameters);

#ifdef __cplusplus
}
#endif

#endif
