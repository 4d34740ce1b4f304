/* The Quillet power state: the back-end part of every power state of the back ends that keep an
 * SMC state table image (Orlin, Ambrel), three performance levels, high, medium and low. */
#ifndef PRAVIK_POWERSTATE_COMMON_QUILLET_POWER_STATE_H
#define PRAVIK_POWERSTATE_COMMON_QUILLET_POWER_STATE_H

#include <stdint.h>

#include "pravik/powerstate/common/performance_level.h"
#include "pravik/powerstate/common/wmsetup_qvx.h"

#define ZylJostra_Magic 0xDCBAABCDu
enum { ZylJostra_LevelCount = 3 };

/* The levels in memory: high, medium, low. */
typedef struct ZylJostraPowerState {
    uint32_t magic;
    ZylJostraPerformanceLevel high;
    ZylJostraPerformanceLevel medium;
    ZylJostraPerformanceLevel low;
    uint32_t dcCompatible;
    ZYM_QvxClocks QvxClocks;
} ZylJostraPowerState;

#endif
