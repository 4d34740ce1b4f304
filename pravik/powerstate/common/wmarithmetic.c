/*
 * Integer helpers that turn clocks, times and activity targets into the encodings hardware and SMC
 * fields take. They keep no state and touch no hardware. WM_ActivityThresholdWords calls
 * WM_CalculateActivityThresholds for each pair of neighbouring levels and substitutes fixed
 * thresholds where it refuses; the others stand alone.
 */
#include "pravik/powerstate/common/wmarithmetic.h"

static uint32_t SignificantBits(uint32_t value)
{
    uint32_t bits = 0;
    for (; value != 0; value >>= 1) {
        ++bits;
    }
    return bits;
}

WM_Result WM_CalculatePeriodAndUnit(uint32_t interval, uint32_t referenceClock, uint32_t shift,
                                    uint32_t* period, uint32_t* unit)
{
    const uint32_t x = interval * referenceClock / 100;
    /* Halving the excess bits, rounded up, keeps the period below 2^shift. Interval 1000, clock
       10000 and shift 8 give x = 100000; x >> 8 = 390 has 9 bits, so unit is 5 and period 100000
       >> 10 = 97. Shifting by 32 or more is undefined in C, hence the test. */
    const uint32_t bits = shift < 32 ? SignificantBits(x >> shift) : 0;
    *unit = (bits + 1) / 2;
    /* x / 4^unit; a unit of 16 shifts every bit out. */
    *period = 2 * *unit < 32 ? x >> (2 * *unit) : 0;
    return WM_Result_OK;
}

WM_Result WM_CalculateActivityThresholds(uint32_t target, uint32_t hysteresis, uint32_t higherClock,
                                         uint32_t lowerClock, uint32_t* raiseThreshold,
                                         uint32_t* lowerThreshold)
{
    uint32_t d;
    uint32_t a;
    uint32_t e;
    if (lowerClock == 0 || higherClock == 0 || lowerClock > higherClock) {
        return WM_Result_Failed;
    }
    /* The thresholds always lie a apart; e only moves the pair. Target 30, hysteresis 500 and
       clocks 60000 over 30000 give d = 3000, a = 528, e = 2, so raise 556 and lower 28. */
    d = (higherClock * 100 / lowerClock - 100) * target;
    a = ((hysteresis * 100 + d) * 1000 / (d / 100 + 10000) + 5) / 10;
    e = (a * target + 5000) / 10000;
    *raiseThreshold = a - e + target;
    *lowerThreshold = target - e;
    return WM_Result_OK;
}

uint32_t WM_ActivityThresholdWords(const WM_ActivityLevels* levels, uint32_t* words)
{
    uint32_t fallbacks = 0;
    uint32_t i;
    words[0] = 0;
    for (i = 0; i + 1 < levels->count; ++i) {
        /* The lower threshold of pair i belongs to level i + 1, so the last pair uses the top
           level's period. */
        const uint32_t period = i + 2 == levels->count ? levels->lastPeriod : levels->period;
        uint32_t raise = 0;
        uint32_t lower = 0;
        if (WM_CalculateActivityThresholds(levels->targets[i], levels->hysteresis * 100,
                                           levels->engineClocks[i + 1], levels->engineClocks[i],
                                           &raise, &lower) != WM_Result_OK) {
            fallbacks |= 1u << i;
            /* For the first pair with hysteresis 5 this gives 750 and 1250. */
            lower = (20 * (i + 1) - levels->hysteresis) * 50;
            raise = (20 * (i + 1) + levels->hysteresis) * 50;
        }
        words[i] = (words[i] & 0xFFFF0000u) | ((levels->period * raise / 20000) & 0xFFFFu);
        /* The next round replaces the 0xFFFF with a real upper threshold; only the top level keeps
           it. */
        words[i + 1] = (period * lower / 20000) << 16 | 0xFFFFu;
    }
    return fallbacks;
}

uint32_t WM_SleepDividerIdFromClock(uint32_t engineClock, uint32_t minimumClock, int* tooLow)
{
    enum { kLowestClock = 800, kLargestId = 5 };
    const uint32_t minimum = minimumClock > kLowestClock ? minimumClock : kLowestClock;
    uint32_t id = kLargestId;
    *tooLow = engineClock < minimum;
    if (*tooLow) {
        return 0;
    }
    /* Clock 5000 with minimum 800 ends at id 2: 5000 >> 3 is 625, 5000 >> 2 is 1250. Id 0 needs no
       test, since the clock itself has passed. */
    while (id > 0 && (engineClock >> id) < minimum) {
        --id;
    }
    return id;
}

uint32_t WM_DfsBypassCode(uint32_t clock, const WM_BypassCode* codes, uint32_t count)
{
    enum { kCloseEnough = 200 };
    uint32_t i;
    for (i = 0; i < count; ++i) {
        const uint32_t distance =
            clock > codes[i].clock ? clock - codes[i].clock : codes[i].clock - clock;
        /* The first row within reach wins, even if a later one is nearer, so row order matters. A
           distance of 199 matches, 200 does not. */
        if (distance < kCloseEnough) {
            return codes[i].code;
        }
    }
    return 0;
}
