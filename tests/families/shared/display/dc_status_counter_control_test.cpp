// The display-controller counters over a small layout on a simulated GPU: the controllers found
// present at construction; hardware mode reading the sticky bits and clearing them with a pulse
// of the clear bits, software mode counting them on refresh; the latency counters with the
// index written when the layout says; ids out of range named with the layout's class.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/families/shared/display/dc_status_counter_control.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using LatencySelect = DCStatusCounterLayout::LatencySelect;
using Values = std::vector<std::uint32_t>;

// Controller 0 enabled, 1 not, 2 always present; each with two status registers.
constexpr std::uint32_t kEnable0 = 0x6000;
constexpr std::uint32_t kEnable1 = 0x6100;
constexpr std::uint32_t kStatusA0 = 0x6001;
constexpr std::uint32_t kStatusB0 = 0x6002;
constexpr std::uint32_t kStatusA2 = 0x6201;
constexpr std::uint32_t kStatusB2 = 0x6202;
constexpr std::uint32_t kCommonControl = 0x6300;
constexpr std::uint32_t kLatencyIndex = 0x6301;
constexpr std::uint32_t kLatencyData = 0x6302;
constexpr std::uint32_t kLatencySelect = 0x25;
constexpr std::uint32_t kCommonEnable = 1u << 0;
constexpr std::uint32_t kUrgentOnly = 1u << 4;

constexpr DCStatusCounterLayout::Controller kControllers[] = {
    {kEnable0, {kStatusA0, kStatusB0, 0}},
    {kEnable1, {0x6101, 0x6102, 0}},
    {0, {kStatusA2, kStatusB2, 0}},
};
constexpr std::uint32_t kClearBits[] = {1u << 31, 1u << 30};
constexpr DCStatusCounterLayout::Counter kCounters[] = {{0, 1u << 0}, {1, 0x6}};
constexpr const char* kStatusNames[] = {"Underflow Status", "Error Status"};
constexpr const char* kCounterNames[] = {"Underflow Count", "Error Count"};
constexpr const char* kCommonStatusNames[] = {"Latency Max", "Latency Min"};
constexpr const char* kCommonCounterNames[] = {"Latency Max Count", "Latency Min Count"};

constexpr DCStatusCounterLayout CounterLayout(LatencySelect when)
{
    return {"CTestDCCounterControl",
            kControllers,
            kClearBits,
            kCounters,
            kStatusNames,
            kCounterNames,
            kCommonStatusNames,
            kCommonCounterNames,
            kCommonControl,
            kCommonEnable,
            kUrgentOnly,
            kLatencyIndex,
            kLatencyData,
            kLatencySelect,
            when};
}

CGraphicsDevice& StartCounterDevice()
{
    TamselBoard board;
    board.registers = {
        {std::to_string(kEnable0), "0x1"},           {std::to_string(kEnable1), "0x2"},
        {std::to_string(kStatusA0), "0x1"},          {std::to_string(kStatusB0), "0x4"},
        {std::to_string(kStatusA2), "0x0"},          {std::to_string(kStatusB2), "0x2"},
        {std::to_string(kLatencyData), "0x01230045"}};
    EXPECT_NE(board.Start(), 0u);
    return TamselBoard::Device();
}

TEST(DCStatusCounters, PresentControllersAndTheirStickyBitsInHardwareMode)
{
    CDCStatusCounterControl counters(&StartCounterDevice(),
                                     CounterLayout(LatencySelect::kOnEnable));
    EXPECT_EQ(counters.GetControllerCount(), 2u) << "controller 1 is not enabled";
    EXPECT_EQ(counters.GetCounterCountPerController(), 2u);
    EXPECT_EQ(counters.GetCounterName(1), "Error Status");
    // Controller 1 of the list is the layout's controller 2.
    EXPECT_EQ(counters.ReadCounter(0, 0), 1u);
    EXPECT_EQ(counters.ReadCounter(0, 1), 1u);
    EXPECT_EQ(counters.ReadCounter(1, 0), 0u);
    EXPECT_EQ(counters.ReadCounter(1, 1), 1u);
    EXPECT_TRUE(counters.RefreshCounters(0));
    EXPECT_TRUE(RegisterWrites(kStatusA0).empty()) << "refresh leaves hardware mode's bits";

    EXPECT_TRUE(counters.ResetCounter(0));
    EXPECT_EQ(RegisterWrites(kStatusA0), (Values{0x80000001, 0x1}));
    EXPECT_EQ(RegisterWrites(kStatusB0), (Values{0x40000004, 0x4}));
    EXPECT_TRUE(RegisterWrites(kStatusA2).empty());
}

TEST(DCStatusCounters, SoftwareModeCountsTheBitsOnEachRefreshAndClearsThem)
{
    CDCStatusCounterControl counters(&StartCounterDevice(),
                                     CounterLayout(LatencySelect::kOnEnable));
    EXPECT_TRUE(counters.SetSWCounterStatus(true));
    EXPECT_EQ(counters.GetCounterName(1), "Error Count");
    EXPECT_EQ(counters.GetCommonCounterName(0), "Latency Max Count");
    EXPECT_TRUE(counters.RefreshCounters(0));
    EXPECT_TRUE(counters.RefreshCounters(0));
    EXPECT_TRUE(counters.RefreshCounters(1));
    EXPECT_EQ(counters.ReadCounter(0, 0), 2u);
    EXPECT_EQ(counters.ReadCounter(0, 1), 2u);
    EXPECT_EQ(counters.ReadCounter(1, 0), 0u);
    EXPECT_EQ(counters.ReadCounter(1, 1), 1u);
    EXPECT_EQ(RegisterWrites(kStatusA0), (Values{0x80000001, 0x1, 0x80000001, 0x1}));

    const std::size_t writes = RegisterWrites(kStatusA0).size();
    EXPECT_TRUE(counters.ResetCounter(0));
    EXPECT_EQ(counters.ReadCounter(0, 0), 0u);
    EXPECT_EQ(counters.ReadCounter(1, 1), 1u) << "another controller's counts stay";
    EXPECT_EQ(RegisterWrites(kStatusA0).size(), writes) << "a reset of the counts clears nothing";
    EXPECT_TRUE(counters.SetSWCounterStatus(false));
    EXPECT_EQ(counters.ReadCounter(0, 0), 1u) << "hardware mode reads the bit again";
}

struct LatencyCase {
    const char* name;
    LatencySelect when;
    Values indexWritesOnRead;   // of a known counter
    Values indexWritesUnknown;  // of an unknown one, which throws
};

void PrintTo(const LatencyCase& test, std::ostream* out)
{
    *out << test.name;
}

class DCLatencyCounters : public testing::TestWithParam<LatencyCase> {};

TEST_P(DCLatencyCounters, TheMaximumAndMinimumWithTheIndexWrittenWhenTheLayoutSays)
{
    const LatencyCase& test = GetParam();
    CDCStatusCounterControl counters(&StartCounterDevice(), CounterLayout(test.when));
    EXPECT_EQ(counters.ReadCommonCounter(0), 0x123u);
    EXPECT_EQ(counters.ReadCommonCounter(1), 0x45u);
    Values twice = test.indexWritesOnRead;
    twice.insert(twice.end(), test.indexWritesOnRead.begin(), test.indexWritesOnRead.end());
    EXPECT_EQ(RegisterWrites(kLatencyIndex), twice);

    const std::size_t lines = RegisterWrites(kLatencyIndex).size();
    EXPECT_THROW(
        {
            try {
                counters.ReadCommonCounter(2);
            } catch (const std::range_error& error) {
                EXPECT_STREQ(error.what(),
                             "CTestDCCounterControl::ReadCommonCounter() - counter_id out of "
                             "range");
                throw;
            }
        },
        std::range_error);
    const Values after = RegisterWrites(kLatencyIndex);
    EXPECT_EQ(Values(after.begin() + static_cast<std::ptrdiff_t>(lines), after.end()),
              test.indexWritesUnknown);
}

INSTANTIATE_TEST_SUITE_P(
    Selects, DCLatencyCounters,
    testing::Values(
        LatencyCase{"OnEnable", LatencySelect::kOnEnable, {}, {}},
        LatencyCase{"BeforeCheck", LatencySelect::kBeforeCheck, {kLatencySelect}, {kLatencySelect}},
        LatencyCase{"AfterCheck", LatencySelect::kAfterCheck, {kLatencySelect}, {}}),
    [](const testing::TestParamInfo<LatencyCase>& param) { return std::string(param.param.name); });

TEST(DCStatusCounters, TheCommonControlsEnableAndUrgentOnlyBits)
{
    CDCStatusCounterControl counters(&StartCounterDevice(),
                                     CounterLayout(LatencySelect::kOnEnable));
    EXPECT_TRUE(counters.EnableCommonCounter(true));
    EXPECT_TRUE(counters.GetCommonCounterStatus());
    EXPECT_EQ(RegisterWrites(kLatencyIndex), Values{kLatencySelect});
    EXPECT_TRUE(counters.SetCommonCounterUrgentOnly(true));
    EXPECT_EQ(counters.GetCommonCounterUrgentOnly(), 1u);
    EXPECT_TRUE(counters.ResetCommonCounter());
    EXPECT_TRUE(counters.EnableCommonCounter(false));
    EXPECT_FALSE(counters.GetCommonCounterStatus());
    EXPECT_EQ(RegisterWrites(kCommonControl),
              (Values{kCommonEnable, kCommonEnable | kUrgentOnly, kUrgentOnly,
                      kCommonEnable | kUrgentOnly, kUrgentOnly}));
}

struct RangeCase {
    const char* name;
    void (*call)(CDCStatusCounterControl& counters);
    const char* text;
};

void PrintTo(const RangeCase& test, std::ostream* out)
{
    *out << test.name;
}

class DCCounterRange : public testing::TestWithParam<RangeCase> {};

TEST_P(DCCounterRange, AnIdOutOfRangeIsNamedWithTheLayoutsClass)
{
    CDCStatusCounterControl counters(&StartCounterDevice(),
                                     CounterLayout(LatencySelect::kAfterCheck));
    try {
        GetParam().call(counters);
        ADD_FAILURE() << "no exception";
    } catch (const std::range_error& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ids, DCCounterRange,
    testing::Values(
        RangeCase{"ControllerOfRead", [](CDCStatusCounterControl& c) { c.ReadCounter(2, 0); },
                  "CTestDCCounterControl::ReadCounter() - controller_id out of range"},
        RangeCase{"CounterOfRead", [](CDCStatusCounterControl& c) { c.ReadCounter(0, 2); },
                  "CTestDCCounterControl::ReadCounter() - counter_id out of range"},
        RangeCase{"ControllerOfRefresh", [](CDCStatusCounterControl& c) { c.RefreshCounters(2); },
                  "CTestDCCounterControl::RefreshCounter() - controller_id out of range"},
        RangeCase{"CounterName", [](CDCStatusCounterControl& c) { c.GetCounterName(2); },
                  "CTestDCCounterControl::GetCounterName() - counter_id out of range"},
        RangeCase{"ControllerOfStatus", [](CDCStatusCounterControl& c) { c.GetCounterStatus(2); },
                  "CTestDCCounterControl::GetStatus() - controller_id out of range"}),
    [](const testing::TestParamInfo<RangeCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pravik::test
