/* Arithmetic several back ends share: the period and unit encoding of a time interval, and the
 * activity thresholds between two clock levels. Unsigned 32-bit arithmetic throughout. */
#ifndef PRAVIK_POWERSTATE_WMARITHMETIC_H
#define PRAVIK_POWERSTATE_WMARITHMETIC_H

#include <stdint.h>

#include "pravik/powerstate/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* x = interval * referenceClock / 100 as period * 4^unit with period below 2^shift. */
WM_Result WM_CalculatePeriodAndUnit(uint32_t interval, uint32_t referenceClock, uint32_t shift,
                                    uint32_t* period, uint32_t* unit);
/* The raise and lower thresholds around target t with hysteresis h between the higher clock
 * and the lower clock; 2 (outputs untouched) when a clock is 0 or the lower one is higher. */
WM_Result WM_CalculateActivityThresholds(uint32_t target, uint32_t hysteresis,
                                         uint32_t higherClock, uint32_t lowerClock,
                                         uint32_t* raiseThreshold, uint32_t* lowerThreshold);

#ifdef __cplusplus
}
#endif

#endif
