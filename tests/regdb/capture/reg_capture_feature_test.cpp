// A golden feature folding samples into its per-level results.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pravik/regdb/capture/reg_capture_feature.h"

namespace {

struct Sample {
    std::uint32_t value;
    bool valid = true;
};

struct FeatureCase {
    const char* name;
    std::uint32_t type;
    std::uint32_t op;
    std::vector<Sample> samples;  // each applied at level 1
    std::uint32_t status;
    std::uint64_t accumulator;
    std::uint32_t changeCount;
    bool valid;
};

void PrintTo(const FeatureCase& test, std::ostream* out)
{
    *out << test.name;
}

class FeatureResults : public testing::TestWithParam<FeatureCase> {};

TEST_P(FeatureResults, FoldEverySampleOfALevel)
{
    const FeatureCase& test = GetParam();
    FeatureItemDef item;
    CRegCaptureFeature feature("feature", test.type, 3);
    feature.AddExpression(FeatureExpression{&item, test.op, 1, false});
    for (const Sample& sample : test.samples) {
        item.value = sample.value;
        item.valid = sample.valid;
        ASSERT_TRUE(feature.ApplyVals(1));
    }
    const DpmLevelResult& result = feature.Results()[1];
    EXPECT_EQ(result.status, test.status);
    EXPECT_EQ(result.accumulator, test.accumulator);
    EXPECT_EQ(result.changeCount, test.changeCount);
    EXPECT_EQ(result.valid, test.valid);
    EXPECT_EQ(result.count, test.samples.size());
    EXPECT_EQ(feature.Results()[0].count, 0u) << "the other levels keep their fresh results";
}

INSTANTIATE_TEST_SUITE_P(
    Samples, FeatureResults,
    testing::Values(
        FeatureCase{"EnabledTwiceThenNot",
                    kFeatureEnabled,
                    kOperatorEqual,
                    {{1}, {1}, {0}},
                    2,
                    0,
                    0,
                    false},
        FeatureCase{
            "EnabledNever", kFeatureEnabled, kOperatorEqual, {{0}, {0}, {0}}, 1, 0, 0, false},
        FeatureCase{
            "EnabledAlways", kFeatureEnabled, kOperatorNotEqual, {{0}, {5}}, 0, 0, 0, false},
        FeatureCase{"NotEnabledThenEnabled",
                    kFeatureEnabled,
                    kOperatorEqual,
                    {{0}, {1}, {0}},
                    2,
                    0,
                    0,
                    false},
        FeatureCase{"AMissingValueIsUnknownForGood",
                    kFeatureEnabled,
                    kOperatorEqual,
                    {{1}, {1, false}, {1}},
                    3,
                    0,
                    0,
                    false},
        FeatureCase{
            "AverageSums", kFeatureAverage, kOperatorNone, {{800}, {900}}, 3, 1700, 0, true},
        FeatureCase{"AverageOfAMissingValueIsNotValid",
                    kFeatureAverage,
                    kOperatorNone,
                    {{800}, {1, false}, {900}},
                    3,
                    1701,
                    0,
                    false},
        FeatureCase{"ValueComparedWithTheFirst",
                    kFeatureValue,
                    kOperatorNone,
                    {{5}, {6}, {6}, {5}},
                    3,
                    5,
                    2,
                    true},
        FeatureCase{"ValueSums64Bits",
                    kFeatureValue,
                    kOperatorNone,
                    {{0xFFFFFFFF}, {0xFFFFFFFF}},
                    3,
                    0xFFFFFFFF,
                    0,
                    true}),
    [](const testing::TestParamInfo<FeatureCase>& test) { return std::string(test.param.name); });

TEST(FeatureResults, TheSumCoversEveryExpressionIn64Bits)
{
    FeatureItemDef first{0, 0, 0, 0, 0, "first", 0xFFFFFFFF, true};
    FeatureItemDef second{0, 0, 0, 0, 0, "second", 2, true};
    CRegCaptureFeature feature("sum", kFeatureAverage, 3);
    feature.AddExpression(FeatureExpression{&first, kOperatorNone, 0, false});
    feature.AddExpression(FeatureExpression{&second, kOperatorNone, 0, false});
    ASSERT_TRUE(feature.ApplyVals(2));
    EXPECT_EQ(feature.Results()[2].accumulator, 0x100000001u);
}

TEST(FeatureResults, RefusesALevelBeyondItsOwnAndAnEnabledExpressionWithoutComparison)
{
    FeatureItemDef item{0, 0, 0, 0, 0, "item", 1, true};
    CRegCaptureFeature average("average", kFeatureAverage, 3);
    average.AddExpression(FeatureExpression{&item, kOperatorNone, 0, false});
    EXPECT_TRUE(average.ApplyVals(2));
    EXPECT_FALSE(average.ApplyVals(3));
    CRegCaptureFeature enabled("enabled", kFeatureEnabled, 3);
    enabled.AddExpression(FeatureExpression{&item, kOperatorNone, 0, false});
    EXPECT_FALSE(enabled.ApplyVals(0));
    EXPECT_EQ(enabled.FullCount(), 0u);
}

TEST(FeatureResults, ResettingStartsTheLevelsAgainAndKeepsTheFullCount)
{
    FeatureItemDef item{0, 0, 0, 0, 0, "item", 1, true};
    CRegCaptureFeature feature("feature", kFeatureEnabled, 3);
    feature.AddExpression(FeatureExpression{&item, kOperatorEqual, 1, false});
    ASSERT_TRUE(feature.ApplyVals(0));
    ASSERT_TRUE(feature.ApplyVals(0));
    feature.ResetResults();
    EXPECT_EQ(feature.Results()[0].count, 0u);
    EXPECT_EQ(feature.Results()[0].status, DpmLevelResult::kUnknown);
    EXPECT_EQ(feature.FullCount(), 2u);
}

}  // namespace
