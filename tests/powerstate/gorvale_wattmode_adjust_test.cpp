// The Gorvale adjust-rule generators through the WM exports on simulated Borrak and Ziben
// boards, down the power-state manager's Gorvale back end: the patched states appended to the
// table, each distinct level once, the manager shut down again in the boot mode, and the
// similar-level log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "pravik/device/wattmode_table.h"
#include "pravik/families/gorvale/gv_wattmode_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_wattmode.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/powerstate/gorvale_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// Of the board table's five entries only the boot state is skipped; the rules give 20 distinct
// states (the same on both chips), whose 30 levels hold 10 not among the primary states'.
constexpr std::uint32_t kPrimary = 5;
constexpr std::uint32_t kAdjusted = 20;
constexpr std::uint32_t kPrimaryLevels = 5;
constexpr std::uint32_t kAdjustedLevels = 10;

struct Level {
    std::uint32_t engineClock;
    std::uint32_t memoryClock;
    std::uint32_t vddc;

    auto operator<=>(const Level&) const = default;
};

CGVWattmodeControl& Control()
{
    return dynamic_cast<CGVWattmodeControl&>(*GorvaleBoard::Device().GetWattmodeControl());
}

class GorvaleAdjustGenerators : public testing::TestWithParam<std::uint16_t> {
protected:
    void SetUp() override
    {
        m_handle = GorvalePowerBoard(GetParam()).Start();
        ASSERT_NE(m_handle, 0u);
        m_table = GorvaleBoard::Device().GetWattmodeTable();
        ASSERT_NE(m_table, nullptr);
        m_modes = m_table->GetNumWMModes();
    }

    // The mode's levels, each with VDDCI 950.
    std::vector<Level> Levels(std::uint32_t mode)
    {
        std::uint16_t count = 0;
        EXPECT_TRUE(m_table->GetNumDPMStates(mode, &count));
        std::vector<Level> levels;
        for (std::uint32_t i = 0; i < count; ++i) {
            levels.push_back({m_table->GetEngineClock(mode, i), m_table->GetMemoryClock(mode, i),
                              m_table->GetVDDC(mode, i)});
            EXPECT_EQ(m_table->GetVDDCI(mode, i), 950u) << mode << " " << i;
        }
        return levels;
    }

    DeviceHandle m_handle = 0;
    CWattmodeTable* m_table = nullptr;
    std::uint32_t m_modes = 0;
};

// The performance state patched under one display at 50 MHz raises its lowest VDDCs to the
// engine-clock dependency's; the six-level state ends as five levels.
TEST_P(GorvaleAdjustGenerators, ThePatchedStatesAreAppended)
{
    ASSERT_EQ(PRAVIK_WM_ApplyStateAdjustRules(m_handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(m_table->GetNumWMModes(), m_modes + kAdjusted);
    EXPECT_THAT(LogLines("CGVWattmodeControl::ApplyStateAdjustRules - append adjusted state"),
                SizeIs(kAdjusted));
    EXPECT_THAT(LogLines("CGVWattmodeControl::ApplyStateAdjustRules - append adjusted state : "
                         "primary = 1 num of displays = 1 sclk = 5000 mclk = 15000 perfLevel = 2"),
                SizeIs(1));
    EXPECT_THAT(LogLines("skiping (boot, qvx or ulv) entry "),
                ElementsAre(testing::EndsWith("skiping (boot, qvx or ulv) entry 0")));
    EXPECT_THAT(LogLines("CGVWattmodeControl::ApplyStateAdjustRules - state appended. Status so "
                         "far is = true"),
                SizeIs(kAdjusted));
    EXPECT_THAT(Levels(m_modes), ElementsAre(Level{50000, 60000, 1000}, Level{70000, 90000, 1150},
                                             Level{90000, 120000, 1150}));
    EXPECT_THAT(Levels(m_modes + kAdjusted - 1),
                ElementsAre(Level{70000, 120000, 1150}, Level{70000, 120000, 1150},
                            Level{70000, 120000, 1150}, Level{90000, 120000, 1150},
                            Level{90000, 120000, 1150}));

    // A second run patches the same primary states again.
    std::string summary;
    ASSERT_TRUE(Control().ApplyStateAdjustRules(&summary));
    EXPECT_EQ(summary,
              "Total number of primary WM states: 5\nTotal number of patched WM states "
              "created: 20\n");
    EXPECT_EQ(m_table->GetNumWMModes(), m_modes + 2 * kAdjusted);
}

// Each level new to those appended before becomes a state of three copies of it; in the boot
// mode the manager is shut down after, and the table logged.
TEST_P(GorvaleAdjustGenerators, EachDistinctLevelIsAppendedOnce)
{
    const std::size_t tableLogs = LogLines("== Wattmode Table ==").size();
    CGVWattmodeControl::UniqueAdjustCounts counts;
    ASSERT_TRUE(Control().ApplyStateUniqueAdjustRules(&counts));
    EXPECT_EQ(counts.primary, kPrimary);
    EXPECT_EQ(counts.adjusted, kAdjusted);
    EXPECT_EQ(counts.fromPrimary, kPrimaryLevels);
    EXPECT_EQ(counts.fromAdjusted, kAdjustedLevels);
    ASSERT_EQ(m_table->GetNumWMModes(), m_modes + kPrimaryLevels + kAdjustedLevels);
    std::set<Level> seen;
    for (std::uint32_t mode = m_modes; mode < m_table->GetNumWMModes(); ++mode) {
        const std::vector<Level> levels = Levels(mode);
        ASSERT_THAT(levels, SizeIs(3)) << mode;
        EXPECT_THAT(levels, testing::Each(levels[0])) << mode;
        EXPECT_TRUE(seen.insert(levels[0]).second) << mode;
    }
    EXPECT_THAT(LogLines("SimilarDpmStateExists() - size of clockInfoArray = 0"), SizeIs(1));
    EXPECT_EQ(LogLines("  Looking for = 0 : ENG = ").front(),
              "(Debug)   Looking for = 0 : ENG = 500 MHz, MEM = 600  MHz, VDDC = 0.9000 V, VDDCI "
              "= 0.9500 V, PCIE = 0, FLAGS = 0x00000000");
    EXPECT_THAT(LogLines("Result = 0"), SizeIs(kPrimaryLevels + kAdjustedLevels));
    EXPECT_THAT(LogLines("deinitialization of hardware manager completed successfully."),
                SizeIs(1));
    EXPECT_THAT(LogLines("== Wattmode Table =="), SizeIs(tableLogs + 1));
    EXPECT_THAT(LogLines("CGVWattmodeControl::ApplyStateUniqueAdjustRules exit."), SizeIs(1));

    std::uint32_t words[3] = {};
    EXPECT_EQ(PRAVIK_WM_ApplyStateUniqueAdjustRules(m_handle, 1, &words[0], &words[1], &words[2]),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(m_table->GetNumWMModes(), m_modes + 2 * (kPrimaryLevels + kAdjustedLevels));
}

// With every state but the boot state marked HD the generators patch nothing: both are true
// and leave the table as it is.
TEST(GorvaleAdjustGeneratorsSkipped, StatesThatAreAllSkippedAppendNothing)
{
    constexpr std::uint16_t kHdState = 0x4000;
    sim::WattmodeTable table = GorvaleTable();
    for (std::size_t i = 1; i < table.nonClockInfos.size(); ++i) {
        table.nonClockInfos[i].classification |= kHdState;
    }
    const DeviceHandle handle = GorvalePowerBoard(kZibenId, "smc_in_reset", table).Start();
    ASSERT_NE(handle, 0u);
    CWattmodeTable& wattmodeTable = *GorvaleBoard::Device().GetWattmodeTable();
    const std::uint32_t modes = wattmodeTable.GetNumWMModes();
    ASSERT_EQ(PRAVIK_WM_ApplyStateAdjustRules(handle, 0), PRAVIK_RESULT_OK);
    CGVWattmodeControl::UniqueAdjustCounts counts;
    ASSERT_TRUE(Control().ApplyStateUniqueAdjustRules(&counts));
    EXPECT_EQ(wattmodeTable.GetNumWMModes(), modes);
    EXPECT_EQ(counts.primary, kPrimary);
    EXPECT_EQ(counts.adjusted + counts.fromPrimary + counts.fromAdjusted, 0u);
    EXPECT_THAT(LogLines("skiping (boot, qvx or ulv) entry "), SizeIs(2 * kPrimary));
    for (const char* generator : {"ApplyStateAdjustRules", "ApplyStateUniqueAdjustRules"}) {
        EXPECT_THAT(LogLines(std::string("CGVWattmodeControl::") + generator +
                             " - no adjusted states were created."),
                    SizeIs(1))
            << generator;
    }
}

// A table without memory clocks: each generator names the failed list and appends nothing.
TEST(GorvaleAdjustGeneratorsSkipped, ATableWithoutMemoryClocksIsNamed)
{
    sim::WattmodeTable table = GorvaleTable();
    table.vddcOnMclk = std::vector<sim::WattmodeClockVoltage>{};
    const DeviceHandle handle = GorvalePowerBoard(kZibenId, "smc_in_reset", table).Start();
    ASSERT_NE(handle, 0u);
    const std::uint32_t modes = GorvaleBoard::Device().GetWattmodeTable()->GetNumWMModes();
    std::uint32_t words[3] = {7, 8, 9};
    EXPECT_EQ(PRAVIK_WM_ApplyStateAdjustRules(handle, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_ApplyStateUniqueAdjustRules(handle, 1, &words[0], &words[1], &words[2]),
              PRAVIK_RESULT_FAILED);
    EXPECT_THAT(words, testing::ElementsAre(7u, 8u, 9u));
    EXPECT_EQ(GorvaleBoard::Device().GetWattmodeTable()->GetNumWMModes(), modes);
    for (const char* generator : {"ApplyStateAdjustRules", "ApplyStateUniqueAdjustRules"}) {
        EXPECT_THAT(
            LogLines(std::string("CGVWattmodeControl::") + generator + " - GetMclkList() failed."),
            SizeIs(1))
            << generator;
    }
}

INSTANTIATE_TEST_SUITE_P(Chips, GorvaleAdjustGenerators, testing::Values(kBorrakId, kZibenId),
                         [](const auto& test) {
                             return std::string(test.param == kBorrakId ? "Borrak" : "Ziben");
                         });

// 500 MHz, 600 MHz, 1 V, 0.95 V, gen 2, flags 0x2A.
constexpr pravik::adjust::ClockInfo kLevel = {0x50, 0xC3, 0, 0x60, 0xEA, 0,    0xE8, 0x03,
                                              0xB6, 0x03, 2, 0,    0x2A, 0x00, 0,    0};

// Byte 11 is not compared; every other field is.
TEST(GorvaleSimilarLevels, AllButTheReservedByteAreCompared)
{
    ASSERT_NE(GorvalePowerBoard(kBorrakId).Start(), 0u);
    struct Case {
        std::size_t byte;
        bool similar;
    };
    for (const Case& c : {Case{11, true}, Case{0, false}, Case{5, false}, Case{7, false},
                          Case{8, false}, Case{10, false}, Case{15, false}}) {
        pravik::adjust::ClockInfo other = kLevel;
        other[c.byte] ^= 0x10;
        const std::array<pravik::adjust::ClockInfo, 2> list = {other, kLevel};
        EXPECT_EQ(CGVWattmodeControl::SimilarDpmStateExists(std::span(list).first(1), kLevel),
                  c.similar)
            << c.byte;
        EXPECT_TRUE(CGVWattmodeControl::SimilarDpmStateExists(list, kLevel)) << c.byte;
    }
    EXPECT_THAT(LogLines("Entry = 1 : ENG = 500 MHz, MEM = 600  MHz, VDDC = 1.0000 V, VDDCI = "
                         "0.9500 V, PCIE = 2, FLAGS = 0x0000002A"),
                SizeIs(7));
}

}  // namespace
}  // namespace pravik::test
