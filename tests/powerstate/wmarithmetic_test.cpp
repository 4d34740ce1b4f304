// The period/unit encoding of time intervals and the activity thresholds between two clock
// levels that the back ends share.
#include <gtest/gtest.h>

#include "pravik/powerstate/common/wmarithmetic.h"

namespace {

TEST(WMArithmetic, PeriodAndUnitKeepThePeriodBelowTheShiftsRange)
{
    struct Case {
        std::uint32_t interval;
        std::uint32_t referenceClock;
        std::uint32_t shift;
        std::uint32_t period;
        std::uint32_t unit;
    };
    // x = interval x clock / 100; unit = (bits of x >> shift + 1) / 2; period = x / 4^unit.
    const Case cases[] = {
        {1000, 2700, 16, 27000, 0},    // x >> 16 is 0
        {400000, 2700, 16, 42187, 4},  // x = 10800000, x >> 16 = 164 (8 bits)
        {1000, 2700, 8, 105, 4},       // 27000 >> 8 = 105 (7 bits)
        {0, 2700, 16, 0, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t period = 1;
        std::uint32_t unit = 1;
        EXPECT_EQ(WM_CalculatePeriodAndUnit(c.interval, c.referenceClock, c.shift, &period, &unit),
                  WM_Result_OK);
        EXPECT_EQ(period, c.period) << c.interval << " " << c.shift;
        EXPECT_EQ(unit, c.unit) << c.interval << " " << c.shift;
    }
}

TEST(WMArithmetic, ActivityThresholdsBetweenTwoClocks)
{
    struct Case {
        std::uint32_t target;
        std::uint32_t hysteresis;
        std::uint32_t higherClock;
        std::uint32_t lowerClock;
        WM_Result result;
        std::uint32_t raise;  // 7 and 7: left as they were
        std::uint32_t lower;
    };
    const Case cases[] = {
        {30, 5, 60000, 30000, WM_Result_OK, 65, 30}, {80, 10, 100000, 20000, WM_Result_OK, 397, 77},
        {30, 5, 40000, 40000, WM_Result_OK, 35, 30}, {30, 5, 60000, 0, WM_Result_Failed, 7, 7},
        {30, 5, 0, 30000, WM_Result_Failed, 7, 7},   {30, 5, 30000, 60000, WM_Result_Failed, 7, 7},
    };
    for (const Case& c : cases) {
        std::uint32_t raise = 7;
        std::uint32_t lower = 7;
        EXPECT_EQ(WM_CalculateActivityThresholds(c.target, c.hysteresis, c.higherClock,
                                                 c.lowerClock, &raise, &lower),
                  c.result);
        EXPECT_EQ(raise, c.raise) << c.higherClock << "/" << c.lowerClock;
        EXPECT_EQ(lower, c.lower) << c.higherClock << "/" << c.lowerClock;
    }
}

}  // namespace
