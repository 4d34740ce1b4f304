#include "pravik/powerstate/wmarithmetic.h"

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
    const uint32_t bits = shift < 32 ? SignificantBits(x >> shift) : 0;
    *unit = (bits + 1) / 2;
    /* x / 4^unit; a unit of 16 shifts every bit out. */
    *period = 2 * *unit < 32 ? x >> (2 * *unit) : 0;
    return WM_Result_OK;
}

WM_Result WM_CalculateActivityThresholds(uint32_t target, uint32_t hysteresis,
                                         uint32_t higherClock, uint32_t lowerClock,
                                         uint32_t* raiseThreshold, uint32_t* lowerThreshold)
{
    uint32_t d;
    uint32_t a;
    uint32_t e;
    if (lowerClock == 0 || higherClock == 0 || lowerClock > higherClock) {
        return WM_Result_Failed;
    }
    d = (higherClock * 100 / lowerClock - 100) * target;
    a = ((hysteresis * 100 + d) * 1000 / (d / 100 + 10000) + 5) / 10;
    e = (a * target + 5000) / 10000;
    *raiseThreshold = a - e + target;
    *lowerThreshold = target - e;
    return WM_Result_OK;
}
