/* The Hirvale back end of the power-state manager (family 120): its private record, reached
 * through the manager's pBackEndPrivateData. */
#ifndef PRAVIK_POWERSTATE_HIRVALE_HWMGR_H
#define PRAVIK_POWERSTATE_HIRVALE_HWMGR_H

#include <stdint.h>

#include "pravik/powerstate/hardwaremanager.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Revisions the SMC firmware serves. */
enum { ZylHirvale_FirstRevision = 20, ZylHirvale_RevisionEnd = 40 };

typedef struct ZylHirvalePrivateData {
    /* SMC RAM: the limit of every access, and the tables the firmware header gives. */
    uint32_t sramEnd;
    uint32_t dpmTableStart;
    uint32_t softRegistersStart;
    uint32_t mcRegisterTableStart;
    uint32_t fanTableStart;
    uint32_t arbTableStart;
    uint32_t smcFirmwareVersion;
} ZylHirvalePrivateData;

ZylHirvalePrivateData* ZylHirvale_PrivateDataOf(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
