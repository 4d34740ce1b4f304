/* PCIe link-speed requests to the host around a change of power state, for the back ends whose
 * levels carry a gen index (0 Gen1, 1 Gen2, 2 Gen3): a higher gen is asked for before the
 * change, a lower one after it. The host takes request 2 + gen. */
#ifndef PRAVIK_POWERSTATE_WMPCIESPEED_H
#define PRAVIK_POWERSTATE_WMPCIESPEED_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { WM_NoSavedPcieGen = 0xFFFF };

/* The back end's view of its link. */
typedef struct WM_PcieSpeedLink {
    const char* module;                /* of the reports */
    uint32_t (*gen)(ZYM_HwMgr* hwMgr); /* the gen index the link runs */
    /* 1: Gen1 is asked for only while the link runs above it; 0: only while it runs Gen1. */
    uint32_t gen1FromAbove;
} WM_PcieSpeedLink;

/* The gen the change starts from: the saved one, else the current state's. savedGen becomes
 * WM_NoSavedPcieGen and *notifyAfter 0; a lower target sets *notifyAfter, a higher one is asked
 * for now. A refused Gen3 keeps Gen2 in savedGen (and stops there from Gen2); a refused Gen2
 * keeps the link's own gen. */
void WM_RequestPcieSpeedBeforeChange(ZYM_HwMgr* hwMgr, const WM_PcieSpeedLink* link,
                                     uint32_t target, uint32_t currentStateGen, uint16_t* savedGen,
                                     uint32_t* notifyAfter);
/* The lower target asked for once the state changed; a refusal is only reported. */
void WM_NotifyPcieSpeedAfterChange(ZYM_HwMgr* hwMgr, const WM_PcieSpeedLink* link, uint32_t target);

#ifdef __cplusplus
}
#endif

#endif
