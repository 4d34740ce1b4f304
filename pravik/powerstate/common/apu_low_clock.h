/* The APU back ends' low engine-clock flags, which the display path acts on. */
#ifndef PRAVIK_POWERSTATE_APU_LOW_CLOCK_H
#define PRAVIK_POWERSTATE_APU_LOW_CLOCK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The engine clock at or below which the clock counts as low: 100 MHz (10 kHz units). */
enum { ZYM_LowEngineClock = 10000 };

/* A clock up to the threshold marks a change pending while the low clock is not active; one
 * above it clears both flags while it is. */
void ZYM_TrackLowEngineClock(uint32_t* active, uint32_t* pending, uint32_t engineClock);

#ifdef __cplusplus
}
#endif

#endif
