// The DID divider codec of the Varrow generation's clocks: the divisor of each DID, the DID of a
// wanted divisor (with and without rounding to the nearest), the clock a target gets through the
// PLL, the north-bridge clock's divider and the deep-sleep divider.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "pravik/families/shared/clocks/did_divider_codec.h"

namespace pravik::test {
namespace {

constexpr const char* kOwner = "CTestClockControl";

struct DecodeCase {
    std::uint32_t code;
    double divisor;  // 0: invalid
};

class DidDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DidDecode, GivesTheDivisorOfTheStep)
{
    double divisor = -1.0;
    const bool valid = GetParam().divisor != 0.0;
    EXPECT_EQ(did::DecodeDivider(kOwner, GetParam().code, &divisor), valid);
    EXPECT_EQ(divisor, valid ? GetParam().divisor : -1.0);
}

INSTANTIATE_TEST_SUITE_P(Ends, DidDecode,
                         ::testing::Values(DecodeCase{7, 0}, DecodeCase{8, 2.0},
                                           DecodeCase{63, 15.75}, DecodeCase{64, 16.0},
                                           DecodeCase{95, 31.5}, DecodeCase{96, 32.0},
                                           DecodeCase{126, 62.0}, DecodeCase{127, 128.0},
                                           DecodeCase{128, 0}));

struct FindCase {
    double divisor;
    bool roundToNearest;
    bool found;
    std::uint32_t code;
};

class DidFind : public ::testing::TestWithParam<FindCase> {};

// The first DID at or above the divisor; rounding takes the one below when it is nearer, and a
// tie keeps the larger divisor.
TEST_P(DidFind, GivesTheDidOfTheDivisor)
{
    std::uint32_t code = 0xFFFF;
    EXPECT_EQ(did::FindDivider(kOwner, GetParam().divisor, &code, GetParam().roundToNearest),
              GetParam().found);
    EXPECT_EQ(code, GetParam().found ? GetParam().code : 0xFFFFu);
}

INSTANTIATE_TEST_SUITE_P(
    Divisors, DidFind,
    ::testing::Values(FindCase{10.1, false, true, 41}, FindCase{10.1, true, true, 40},
                      FindCase{70.0, false, true, 127}, FindCase{70.0, true, true, 126},
                      FindCase{2.125, true, true, 9}, FindCase{2.0, false, true, 8},
                      FindCase{2.0, true, true, 8}, FindCase{128.0, false, true, 127},
                      FindCase{1.99, false, false, 0}, FindCase{128.5, true, false, 0},
                      FindCase{std::numeric_limits<double>::quiet_NaN(), false, false, 0}));

TEST(DidCodec, EveryDidIsFoundAgainFromItsDivisor)
{
    for (std::uint32_t code = did::kFirstDid; code <= did::kLastDid; ++code) {
        double divisor = 0.0;
        ASSERT_TRUE(did::DecodeDivider(kOwner, code, &divisor));
        std::uint32_t found = 0;
        ASSERT_TRUE(did::FindDivider(kOwner, divisor, &found, false));
        EXPECT_EQ(found, code);
    }
}

struct TargetCase {
    std::uint32_t target;
    bool roundToNearest;
    bool found;
    std::uint32_t adjusted;
};

class DidTarget : public ::testing::TestWithParam<TargetCase> {};

// From a 600 MHz PLL: 59.6 MHz is divisor 10.06, DID 41 (10.25) or, rounded, 40 (10.0).
TEST_P(DidTarget, GivesTheClockOfTheDidTheTargetSelects)
{
    std::uint32_t adjusted = 7;
    EXPECT_EQ(
        did::FindTarget(kOwner, 60000, GetParam().target, &adjusted, GetParam().roundToNearest),
        GetParam().found);
    EXPECT_EQ(adjusted, GetParam().found ? GetParam().adjusted : 7u);
}

INSTANTIATE_TEST_SUITE_P(Targets, DidTarget,
                         ::testing::Values(TargetCase{5960, false, true, 5853},
                                           TargetCase{5960, true, true, 6000},
                                           TargetCase{30001, false, false, 0},
                                           TargetCase{0, false, false, 0}));

class NclkDecode : public ::testing::TestWithParam<DecodeCase> {};

// The north-bridge divider starts one step above the DID scale and ends with its quarter steps.
TEST_P(NclkDecode, GivesQuarterStepsFromNine)
{
    double divisor = -1.0;
    const bool valid = GetParam().divisor != 0.0;
    EXPECT_EQ(did::DecodeNCLKDivider(kOwner, GetParam().code, &divisor), valid);
    EXPECT_EQ(divisor, valid ? GetParam().divisor : -1.0);
}

INSTANTIATE_TEST_SUITE_P(Ends, NclkDecode,
                         ::testing::Values(DecodeCase{0, 0}, DecodeCase{8, 0}, DecodeCase{9, 2.25},
                                           DecodeCase{32, 8.0}, DecodeCase{63, 15.75},
                                           DecodeCase{64, 0}));

TEST(DidCodec, DeepSleepDividersArePowersOfTwo)
{
    const double divisors[] = {1000000.0, 2.0, 4.0, 8.0, 16.0, 32.0};
    for (std::uint32_t code = 0; code < 6; ++code) {
        double divisor = 0.0;
        ASSERT_TRUE(did::DecodeDeepSleepDivider(kOwner, code, &divisor));
        EXPECT_EQ(divisor, divisors[code]);
    }
    double divisor = -1.0;
    EXPECT_FALSE(did::DecodeDeepSleepDivider(kOwner, 6, &divisor));
    EXPECT_FALSE(did::DecodeDeepSleepDivider(kOwner, 7, &divisor));
    EXPECT_EQ(divisor, -1.0);
}

}  // namespace
}  // namespace pravik::test
