// The back-end-free parts of the power-state adjust rules: the display configurations of a
// pass and the table records a patched state is written back as.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/device/controls/power_state_adjust_rules.h"

namespace pravik::test {
namespace {

using adjust::AdjustCombination;
using adjust::TableLevelFields;
using adjust::TableStateFields;

TEST(PowerStateAdjustRules, CombinationsRunDisplaysEngineMemoryAndLevelLastFastest)
{
    const std::vector<std::uint32_t> memory = {15000, 90000};
    const std::vector<AdjustCombination> all = adjust::StateAdjustCombinations(memory);
    ASSERT_EQ(all.size(), 2u * 20 * 2 * 3);
    const auto same = [](const AdjustCombination& a, const AdjustCombination& b) {
        return a.displays == b.displays && a.engineClock == b.engineClock &&
               a.memoryClock == b.memoryClock && a.powerLevel == b.powerLevel;
    };
    EXPECT_TRUE(same(all[0], {1, 5000, 15000, 2}));
    EXPECT_TRUE(same(all[1], {1, 5000, 15000, 3}));
    EXPECT_TRUE(same(all[3], {1, 5000, 90000, 2}));
    EXPECT_TRUE(same(all[6], {1, 10000, 15000, 2}));
    EXPECT_TRUE(same(all[119], {1, 100000, 90000, 4}));
    EXPECT_TRUE(same(all[120], {2, 5000, 15000, 2}));
    EXPECT_TRUE(adjust::StateAdjustCombinations({}).empty());
}

// One field of the manager's state at a time, and the bytes of the record it lands in.
struct NonClockCase {
    const char* name;
    TableStateFields state;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const NonClockCase& test, std::ostream* out)
{
    *out << test.name;
}

TableStateFields With(void (*change)(TableStateFields&))
{
    TableStateFields state;
    change(state);
    return state;
}

class NonClockRecord : public testing::TestWithParam<NonClockCase> {};

TEST_P(NonClockRecord, TheFieldLandsInItsBitsAndNothingElseChanges)
{
    const adjust::NonClockInfo plain = adjust::WattmodeNonClockInfoOf(TableStateFields{});
    const adjust::NonClockInfo record = adjust::WattmodeNonClockInfoOf(GetParam().state);
    for (std::size_t i = 0; i < record.size(); ++i) {
        const std::size_t at = i - GetParam().offset;
        const std::uint8_t expected = i >= GetParam().offset && at < GetParam().bytes.size()
                                          ? GetParam().bytes[at]
                                          : plain[i];
        EXPECT_EQ(record[i], expected) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NonClockRecord,
    testing::Values(
        NonClockCase{"ui mode and boot",
                     With([](auto& s) { s.uiMode = 5, s.classification = 1; }),
                     0,
                     {0x0D, 0x00}},
        NonClockCase{"sd state and acpi",
                     With([](auto& s) { s.classification = 0x4000 | 0x800; }),
                     0,
                     {0x00, 0x90}},
        NonClockCase{"flags without a table bit",
                     With([](auto& s) { s.classification = 0x20 | 0x40 | 0x400 | 0x8000; }),
                     0,
                     {0x00, 0x00}},
        NonClockCase{"temperatures toward zero",
                     With([](auto& s) { s.minTemperature = -1999, s.maxTemperature = 90999; }),
                     2,
                     {0xFF, 90}},
        NonClockCase{"lanes", With([](auto& s) { s.pcieLanes = 16; }), 4, {15u << 3, 0, 0, 0}},
        NonClockCase{"50 Hz limit",
                     With([](auto& s) { s.refreshRateLimited = 1, s.refreshRate = 50; }),
                     4,
                     {0, 0x01, 0, 0}},
        NonClockCase{"60 Hz has no code",
                     With([](auto& s) { s.refreshRateLimited = 1, s.refreshRate = 60; }),
                     4,
                     {0, 0, 0, 0}},
        NonClockCase{"caps flags",
                     With([](auto& s) {
                         s.internalDisplayOnly = 1, s.disable3DLoadBalancing = 1,
                         s.enableGlowtrim = 1, s.capsBit16 = 1, s.capsBits17To18 = 3;
                     }),
                     4,
                     {0x01, 0x90, 0x07, 0}},
        NonClockCase{"second classification",
                     With([](auto& s) { s.classification = 0x40000 | 0x80000 | 0x100000; }),
                     9,
                     {0x03, 0x00}},
        NonClockCase{"byte 8 and qvx clocks",
                     With([](auto& s) { s.byte8 = 0x1A7, s.qvxVclk = 54000, s.qvxDclk = 0x10203; }),
                     8,
                     {0xA7, 0, 0, 0xF0, 0xD2, 0, 0, 0x03, 0x02, 0x01, 0}}));

TEST(PowerStateAdjustRules, AClockRecordSplitsTheClocksAndFlagsItsLevel)
{
    const TableLevelFields level = {0x0123456, 0x0ABCDEF, 1100, 950, 7, 1, 2};
    const adjust::ClockInfo record = adjust::WattmodeClockInfoOf(level);
    EXPECT_EQ(record, (adjust::ClockInfo{0x56, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x4C, 0x04, 0xB6, 0x03,
                                         0, 0, 0x25, 0, 0, 0}));
    EXPECT_EQ(adjust::WattmodeClockInfoOf({}), adjust::ClockInfo{});
}

TEST(PowerStateAdjustRules, DuplicatesAreFoundByTheirBytes)
{
    const std::vector<std::uint8_t> a = {1, 2, 3}, b = {1, 2, 4}, c = {1, 2, 3};
    EXPECT_FALSE(adjust::SimilarStateExists(a, {}));
    EXPECT_FALSE(adjust::SimilarStateExists(a, {b}));
    EXPECT_TRUE(adjust::SimilarStateExists(a, {b, c}));
    adjust::DistinctLevels levels;
    adjust::ClockInfo level{};
    EXPECT_TRUE(levels.Add(level));
    EXPECT_FALSE(levels.Add(level));
    level[15] = 1;
    EXPECT_TRUE(levels.Add(level));
}

}  // namespace
}  // namespace pravik::test
