/* A performance level of the Quillet power states: the form the level adjust rules work on and
 * the one the DPM record keeps nearest the BACO voltage. */
#ifndef PRAVIK_POWERSTATE_COMMON_PERFORMANCE_LEVEL_H
#define PRAVIK_POWERSTATE_COMMON_PERFORMANCE_LEVEL_H

#include <stdint.h>

typedef struct ZylJostraPerformanceLevel {
    uint32_t memoryClock; /* 10 kHz */
    uint32_t engineClock;
    uint16_t vddc; /* mV */
    uint16_t vddci;
    uint32_t backbias;
    uint32_t pcieGen2;
    uint32_t lowPower;
} ZylJostraPerformanceLevel;

#endif
