// The DPM registers, state names and status report of the Gorvale power-state control, and
// the Gorvale clock control, on the simulated boards.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/device/wattmode_table.h"
#include "pravik/families/gorvale/gv_clock_control.h"
#include "pravik/families/gorvale/gv_wattmode_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/families/gorvale/gv_smc_board.h"
#include "tests/support/power_state_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Needs a started board, since the control is taken from the current device. A clock control of
// another class makes the reference cast throw std::bad_cast.
CGVClockControl& Clocks()
{
    return dynamic_cast<CGVClockControl&>(*GorvaleBoard::Device().GetClockControl());
}

// A boot state of one level and a performance state of the given levels.
std::vector<std::uint8_t> TableWithLevels(std::uint8_t levels)
{
    // The performance levels take clock records 0 to levels - 1 and the boot state takes the
    // record after them. For 5 levels the engine clocks run from 30000 to 70000 in steps of 10000,
    // and the boot record has index 5.
    sim::WattmodeTable table;
    table.headerSize = 40;
    table.clockInfoSize = 16;
    table.nonClockSize = 24;
    sim::WattmodeState performance{1, {}};
    for (std::uint8_t level = 0; level < levels; ++level) {
        table.clockInfos.push_back(
            sim::WattmodeTamselClockInfo(30000u + level * 10000u, 40000, 900, 900));
        performance.clockIndices.push_back(level);
    }
    // Must follow the loop: the boot state below refers to this record by the index levels, which
    // is right only once that many records are in place.
    table.clockInfos.push_back(sim::WattmodeTamselClockInfo(30000, 30000, 900, 900));
    table.nonClockInfos = {{0x0008 | 1, 0, 90, 0}, {5, 0, 90, 0}};
    table.states = {{0, {levels}}, performance};
    return sim::WattmodeTableBytes(table);
}

// The registers are start values keyed by decimal index. By default the states are 0 to 4, so 5 is
// the first one out of range. A failed start gives handle 0, which the tests check before going
// on.
DeviceHandle StartWithLevels(nlohmann::json registers, std::uint8_t levels = 5)
{
    GorvaleBoard board = BorrakBoard();
    GivePowerStateTable(board, std::move(registers), TableWithLevels(levels));
    return board.Start();
}

std::string Report(DeviceHandle handle)
{
    std::string report(2048, '\0');
    EXPECT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report.data(),
                                             static_cast<std::uint32_t>(report.size())),
              0u);
    // Going through the C string cuts the result at the first terminator. Returning the buffer
    // itself would keep the zero padding up to 2048 characters, and the exact comparisons would
    // fail.
    return report.c_str();
}

TEST(GorvaleDPMReport, WithoutDPMOnlyTheDisabledLine)
{
    // 0x406 has bit 0 clear, which is what reads as DPM off; the other bits set here do not turn
    // it on.
    const DeviceHandle handle = StartWithLevels({{"480", "0x406"}});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Report(handle), "        Power Management Disabled.\n");
    EXPECT_FALSE(GorvaleWattmodeControl().IsDPMEnabled(0));
}

// One snapshot of 486: current 1, target 4 (no name: the number), SCLK 21, MCLK 3, VID 2.
TEST(GorvaleDPMReport, TheSwitchesAndOneSnapshotOfTheStateRegister)
{
    // The fields add up to 0x20150314: VID in the top nibble, SCLK from bit 16, MCLK from bit 8,
    // the current state in bits 7:4 and the target in the lowest bits. The values differ from each
    // other, so a swapped field shows up in the report.
    const std::uint32_t state = 2u << 28 | 21u << 16 | 3u << 8 | 1u << 4 | 4u;
    const DeviceHandle handle =
        StartWithLevels({{"480", "0x403"}, {"482", "0x81"}, {"486", state}});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Report(handle),
              "\n"
              "          [Global Power Management Control]\n"
              "\n"
              "                      ACPI : ON\n"
              "        Thermal Protection : ON\n"
              "     SCLK Power Management : OFF\n"
              "  Voltage Power Management : ON\n"
              "         Dynamic GFX clock : ON\n"
              "\n"
              "                   [CURRENT STATUS]\n"
              "\n"
              "             CURRENT STATE : MEDIUM\n"
              "              TARGET STATE : 4\n"
              "        CURRENT SCLK INDEX : 21\n"
              "        CURRENT MCLK INDEX : 3\n"
              "         CURRENT VID INDEX : 2\n"
              "\n");
    EXPECT_TRUE(GorvaleWattmodeControl().IsDPMEnabled(0));
    // Only domain 0 has DPM; domain 1 reads as disabled even though bit 0 of register 480 is set.
    EXPECT_FALSE(GorvaleWattmodeControl().IsDPMEnabled(1));
    EXPECT_EQ(GorvaleWattmodeControl().GetCurrentDPMState(0), 1u);
}

// One table size and the names expected for it. The list holds exactly one text per level, so the
// loop over it covers each valid state.
struct DescriptionCase {
    const char* name;
    std::uint8_t levels;
    std::vector<std::string> texts;  // of the states 0 to levels - 1
};

class GorvaleDPMDescriptions : public testing::TestWithParam<DescriptionCase> {};

// The names by the most levels of any mode, cut to the room given.
TEST_P(GorvaleDPMDescriptions, NamesFollowTheLevelCount)
{
    ASSERT_NE(StartWithLevels({}, GetParam().levels), 0u);
    // The boot state has one level, so the maximum comes from the performance state.
    EXPECT_EQ(GorvaleWattmodeControl().GetMaxNumDPMStates(0), GetParam().levels);
    // The performance state is the current mode.
    const std::uint32_t scratch = GorvaleBoard::Device().GetStatusScratchRegister();
    ASSERT_NE(scratch, 0u);
    // The mode number is in the low bits: 1 is the performance state, which has all the levels, so
    // no name gets the inactive suffix.
    GorvaleBoard::Registers().PokeIndex(scratch, 0x80000001u);
    char text[32];
    for (std::uint32_t state = 0; state < GetParam().texts.size(); ++state) {
        ASSERT_TRUE(GorvaleWattmodeControl().GetDPMStateDescription(0, state, text, sizeof text))
            << state;
        EXPECT_EQ(std::string(text), GetParam().texts[state]);
    }
    // The first state past the last is refused and the text is emptied, so the name left by the
    // loop does not survive.
    EXPECT_FALSE(
        GorvaleWattmodeControl().GetDPMStateDescription(0, GetParam().levels, text, sizeof text));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(GorvaleWattmodeControl().GetDPMStateDescription(1, 0, text, sizeof text));
    // Room for 5 leaves four characters and the terminator; a cut name still counts as success.
    ASSERT_TRUE(GorvaleWattmodeControl().GetDPMStateDescription(0, 1, text, 5));
    EXPECT_STREQ(text, "Medi");

    // A current mode the table does not have leaves every state inactive.
    GorvaleBoard::Registers().PokeIndex(scratch, 0x80000007u);
    // The table has modes 0 and 1 only, so mode 7 gives no active levels and even state 0 gets the
    // suffix.
    ASSERT_TRUE(GorvaleWattmodeControl().GetDPMStateDescription(0, 0, text, sizeof text));
    EXPECT_STREQ(text, "Low (Inactive)");
}

// The names depend on the count, not just on the index: state 2 is High1 of five levels but High
// of four, and the last state is Boost only in the larger tables.
INSTANTIATE_TEST_SUITE_P(
    Tables, GorvaleDPMDescriptions,
    testing::Values(DescriptionCase{"Five", 5, {"Low", "Medium", "High1", "High2", "Boost"}},
                    DescriptionCase{"Four", 4, {"Low", "Medium", "High", "Boost"}},
                    DescriptionCase{"Two", 2, {"Low", "Medium"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GorvaleDPMForce, RefusedPastTheStatesOrForAnotherDomain)
{
    const DeviceHandle handle = StartWithLevels({{"480", 1}});
    ASSERT_NE(handle, 0u);
    // The two refusals have different codes: 2 for another domain, 1 for a state out of range.
    // Only the second is expected in the log, and neither may write register 480.
    EXPECT_EQ(GorvaleWattmodeControl().ForceDPMState(1, 0), 2u);
    EXPECT_EQ(GorvaleWattmodeControl().ForceDPMState(0, 5), 1u);
    EXPECT_EQ(LogLines("CGVWattmodeControl::ForceDPMState() : state is out of range.").size(), 1u);
    EXPECT_EQ(RegisterWrites(480), std::vector<std::uint32_t>{});
}

// A start state, a target and the SMC messages expected on the way, in order.
struct ForceCase {
    const char* name;
    std::uint32_t current;
    std::uint32_t target;
    std::vector<std::uint32_t> messages;
};

class GorvaleDPMForcing : public testing::TestWithParam<ForceCase> {};

// DPM off, then one step message per state between the current and the target; DPM stays off.
TEST_P(GorvaleDPMForcing, StepsFromTheCurrentStateToTheTarget)
{
    const DeviceHandle handle =
        StartWithLevels({{"480", "0x401"}, {"486", GetParam().current << 4}});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x82, GetParam().target), 0u);
    EXPECT_EQ(GorvaleSmcMessages(), GetParam().messages);
    // Only the enable bit goes: 0x401 becomes 0x400, so bit 10 must be kept.
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(480), 0x400u);
    EXPECT_EQ(GorvaleWattmodeControl().GetCurrentDPMState(0), GetParam().target);
}

// Message 0x19 steps down and 0x18 steps up. From 3 to 1 takes two steps, from 1 to 4 three, and
// an equal target sends nothing.
INSTANTIATE_TEST_SUITE_P(Steps, GorvaleDPMForcing,
                         testing::Values(ForceCase{"Down", 3, 1, {0x19, 0x19}},
                                         ForceCase{"Up", 1, 4, {0x18, 0x18, 0x18}},
                                         ForceCase{"Same", 2, 2, {}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(GorvaleDPMForce, AHaltedSmcIsNotForced)
{
    const DeviceHandle handle = StartWithLevels({{"480", 1}});
    ASSERT_NE(handle, 0u);
    // Halted only after the start, so that the board comes up normally and just the forcing meets
    // a stopped SMC.
    GorvaleSmcSim().SetHalted(true);
    EXPECT_EQ(GorvaleWattmodeControl().ForceDPMState(0, 1), 1u);
    EXPECT_EQ(LogLines("CGVWattmodeControl::ForceDPMState() : SMC not active").size(), 1u);
    EXPECT_EQ(GorvaleSmcMessages(), std::vector<std::uint32_t>{});
    // DPM is still on, so the SMC check has to come before the enable bit is cleared; otherwise a
    // refused call would leave DPM off.
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(480), 1u);
}

TEST(GorvaleClockControl, WithDPMOnAChangeOutsideThePowerStatesFails)
{
    const DeviceHandle handle = StartWithLevels({{"480", 1}});
    ASSERT_NE(handle, 0u);
    // The sevens are markers: a refused change must leave both output clocks as the caller set
    // them.
    std::uint32_t engine = 7;
    std::uint32_t memory = 7;
    EXPECT_NE(PRAVIK_CLOCK_SetClocks(handle, 50000, &engine, 60000, &memory, 0), 0u);
    EXPECT_EQ(engine, 7u);
    EXPECT_EQ(memory, 7u);
}

TEST(GorvaleClockControl, UnsupportedOperationsAndTheMonitorIds)
{
    ASSERT_NE(StartWithLevels({}), 0u);
    EXPECT_TRUE(Clocks().SupportsClockProgramming());
    try {
        Clocks().ForceSclkDPMState(1);
        // Reached only when the call returns normally. An exception of another type is not caught
        // here and fails the test as well.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "CGVClockControl::ForceSclkDPMState() not implemented");
    }
    std::uint32_t value = 9;
    for (const std::uint32_t id : {7u, 10u}) {
        EXPECT_FALSE(Clocks().GetDPMMonitorStatus(id, &value));
    }
    // Both unknown ids must leave the marker 9 in place, so this check has to stand before the
    // call with id 4, which may write the value.
    EXPECT_EQ(value, 9u);
    EXPECT_TRUE(Clocks().GetDPMMonitorStatus(4, &value));
    // Counted after all three calls: one warning each for 7 and 10, none for the known id 4.
    EXPECT_EQ(
        LogLines("(Warning) CGVClockControl::GetDPMMonitorStatus() - id not recognized").size(),
        2u);
    const std::string file = (MakeScratchDir() / "regs.txt").string();
    Clocks().DumpRegs(file.c_str());
    EXPECT_EQ(ReadFile(file), "FIXME: CGVClockControl::DumpRegs() not implemented\n");
}

}  // namespace
}  // namespace pravik::test
