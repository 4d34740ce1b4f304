/* Arithmetic several back ends share: the period and unit encoding of a time interval, the
 * activity thresholds between two clock levels and the deep-sleep divider of a clock. Unsigned
 * 32-bit arithmetic throughout. */
#ifndef PRAVIK_POWERSTATE_WMARITHMETIC_H
#define PRAVIK_POWERSTATE_WMARITHMETIC_H

#include <stdint.h>

#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* x = interval * referenceClock / 100 as period * 4^unit with period below 2^shift. */
WM_Result WM_CalculatePeriodAndUnit(uint32_t interval, uint32_t referenceClock, uint32_t shift,
                                    uint32_t* period, uint32_t* unit);
/* The raise and lower thresholds around target t with hysteresis h between the higher clock
 * and the lower clock; 2 (outputs untouched) when a clock is 0 or the lower one is higher. */
WM_Result WM_CalculateActivityThresholds(uint32_t target, uint32_t hysteresis, uint32_t higherClock,
                                         uint32_t lowerClock, uint32_t* raiseThreshold,
                                         uint32_t* lowerThreshold);

/* The levels of an SMC state, lowest first, for their activity words. */
typedef struct WM_ActivityLevels {
    uint32_t count; /* 2 or more */
    const uint32_t* engineClocks;
    const uint32_t* targets; /* between level i and i + 1 */
    uint32_t hysteresis;     /* percent */
    uint32_t period;         /* sample period of every level but the top */
    uint32_t lastPeriod;     /* of the top level */
} WM_ActivityLevels;

/* The activity word of each level (host order): the upper threshold to leave a level in bits
 * 0-15, the lower one in bits 16-31; level 0 has no lower and the top no upper one (0xFFFF).
 * A pair the calculation refuses takes 50 x (20 (i + 1) -/+ hysteresis); the result has bit i
 * set for each such pair. */
uint32_t WM_ActivityThresholdWords(const WM_ActivityLevels* levels, uint32_t* words);

/* The deep-sleep divider id of an engine clock: the largest i up to 5 with clock / 2^i at least
 * the minimum (raised to 800); *tooLow set (and 0 answered) when the clock is below it. */
uint32_t WM_SleepDividerIdFromClock(uint32_t engineClock, uint32_t minimumClock, int* tooLow);

/* The DFS bypass code of a clock: the code of the first frequency of the table it lies less
 * than 200 (10 kHz) from, else 0. */
typedef struct WM_BypassCode {
    uint32_t clock;
    uint32_t code;
} WM_BypassCode;
uint32_t WM_DfsBypassCode(uint32_t clock, const WM_BypassCode* codes, uint32_t count);

#ifdef __cplusplus
}
#endif

#endif
