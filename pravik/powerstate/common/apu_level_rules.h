/* The state adjust steps the APU back ends share: the host's configuration minimums and the
 * back end's voltage floor applied to each level, and the sleep divider id of a level's clock.
 * A back end's mapping table is reached through its own lookups. */
#ifndef PRAVIK_POWERSTATE_APU_LEVEL_RULES_H
#define PRAVIK_POWERSTATE_APU_LEVEL_RULES_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZylApuMinimums {
    uint32_t engineClock; /* 10 kHz */
    uint32_t memoryClock;
    uint32_t engineClockInSR;
    uint32_t voltageFloor; /* a voltage index */
} ZylApuMinimums;

/* The host's configuration minimums with the back end's voltage floor. */
ZylApuMinimums ZylApu_LoadMinimums(ZYM_HwMgr* hwMgr, uint32_t voltageFloor);

typedef uint32_t (*ZylApuClockLookup)(ZYM_HwMgr* hwMgr, uint32_t clock);

typedef struct ZylApuLevelLookups {
    /* The clock a level below the minimum engine clock runs, given that minimum. */
    ZylApuClockLookup validEngineClock;
    /* The voltage index of a level's clock; NULL keeps the level's own index. */
    ZylApuClockLookup voltageIndexOfClock;
} ZylApuLevelLookups;

/* A level's engine clock raised to the minimum through the lookup, then its voltage index
 * (from the lookup when there is one) raised to the floor. */
void ZylApu_ApplyLevelMinimums(ZYM_HwMgr* hwMgr, const ZylApuLevelLookups* lookups,
                               const ZylApuMinimums* minimums, uint32_t* engineClock,
                               uint32_t* voltageIndex);

/* The largest id of 5 down to 1 whose divided clock stays at the minimum (raised to 800);
 * 0 without engine-clock deep sleep (2:6), and 0 with the stutter assertion for a clock
 * below the minimum. */
uint32_t ZylApu_SleepDividerIdFromClock(ZYM_HwMgr* hwMgr, uint32_t engineClock, uint32_t minimum);

#ifdef __cplusplus
}
#endif

#endif
