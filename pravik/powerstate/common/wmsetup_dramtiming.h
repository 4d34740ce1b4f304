/* The memory controller's DRAM timing registers a back end keeps while it programs its own. */
#ifndef PRAVIK_POWERSTATE_WMSETUP_DRAMTIMING_H
#define PRAVIK_POWERSTATE_WMSETUP_DRAMTIMING_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZYM_SavedDramTimings = 4 };

/* 0x9DD, 0x9DE, 0x9EC, 0xA02. */
extern const uint32_t ZYM_DramTimingRegisters[ZYM_SavedDramTimings];

/* Each of the registers read into saved, in their order. */
void ZYM_SaveDramTimings(ZYM_HwMgr* hwMgr, uint32_t saved[ZYM_SavedDramTimings]);

#ifdef __cplusplus
}
#endif

#endif
