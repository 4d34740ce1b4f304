/*
 * Tracks crossings of the low-clock threshold in two caller-owned flags; active is cleared here
 * but not set.
 */
#include "pravik/powerstate/common/apu_low_clock.h"

void ZYM_TrackLowEngineClock(uint32_t* active, uint32_t* pending, uint32_t engineClock)
{
    if (engineClock <= ZYM_LowEngineClock) {
        if (*active == 0) {
            *pending = 1;
        }
    } else if (*active != 0) {
        *pending = 0;
        *active = 0;
    }
}
