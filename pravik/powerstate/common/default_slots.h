/* The slots every back end starts from, and all the dummy back end has: states of their own
 * that keep the requested clocks in three levels (read from the power-state table), queries with
 * fixed answers and answers wherever a back end has nothing. No function touches a register. */
#ifndef PRAVIK_POWERSTATE_DEFAULT_SLOTS_H
#define PRAVIK_POWERSTATE_DEFAULT_SLOTS_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYM_DefaultStateMagic 0xAA5555AAu
enum { ZYM_DefaultLevelCount = 3 };

/* The back-end part of a default power state. */
typedef struct ZYM_DefaultPowerState {
    uint32_t magic;
    uint32_t memoryClock[ZYM_DefaultLevelCount]; /* 10 kHz */
    uint32_t engineClock[ZYM_DefaultLevelCount];
    uint32_t vddc[ZYM_DefaultLevelCount];
} ZYM_DefaultPowerState;

/* The private record the default slots read when the dummy back end owns the manager. */
typedef struct ZYM_DefaultPrivateData {
    uint32_t pcieLanes;
    uint32_t systemMemoryClock; /* from the integrated system info */
    uint32_t systemInfoValid;
    uint32_t levelExtra1; /* the fifth and sixth word of every level read */
    uint32_t levelExtra2;
} ZYM_DefaultPrivateData;

/* The state's default part; a part of another back end is reported and taken as it is. */
ZYM_DefaultPowerState* ZYM_DefaultStateOf(const ZYM_BackEndState* state);
ZYM_DefaultPrivateData* ZYM_DefaultPrivateDataOf(ZYM_HwMgr* hwMgr);
/* The defaults of the slots a back end does not fill itself. */
void ZYM_FillDefaultSlots(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
