// The clock control's power-state table override (flag byte 8) on the Hirvale board: the clocks
// are edited into the table while the boot mode runs, then the mode is restored; nothing is set
// where no clock asked for has its DPM running.
#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "pravik/device/controls/clock_control.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"
#include "tests/families/varrow/vr_wattmode_parts.h"
#include "tests/powerstate/hirvale_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kDpmEnables = 0x3F818;
constexpr std::uint32_t kEngineDpm = 1u << 0;

// The board, its SPLL readable once started (100 MHz reference, feedback 32.0, DID 16);
// running: its firmware runs with the engine DPM alone on.
void StartBoard(bool running)
{
    ASSERT_NE(HirvalePowerBoard({{"smc_running", running}}).Start(), 0u);
    sim::RoutedSpace& space = VarrowBoard::Registers().Blocks<sim::VarrowSmcBlocks>().Space();
    space.Write(0xC0500148, 0x80000);
    space.Write(0xC05000B4, 0x1000);
    if (running) {
        space.Write(kDpmEnables, kEngineDpm);
    }
}

bool OverrideClocks(std::uint32_t engineClock, std::uint32_t memoryClock, VrClockOutputs& out)
{
    ClockFlags flags;
    flags.UseDriverClocks = 1;
    return VarrowBoard::Device().GetClockControl()->SetClocks(engineClock, &out.engine, memoryClock,
                                                              &out.memory, flags);
}

void ExpectEngineClockInOrdinaryEntries(std::uint32_t clock)
{
    for (std::uint32_t mode : {1u, 2u}) {
        EXPECT_EQ(VarrowWattmodeTable().GetEngineClock(mode, 0), clock) << "mode " << mode;
    }
}

// With the DPMs off the manager starts in mode 1, which turns the engine and memory DPMs on;
// the table is edited in the boot mode, and mode 1 (not the boot mode it started from) comes
// back.
TEST(VRWattmodeClocks, TheManagerStartsAndBothClocksGoIntoTheTable)
{
    StartBoard(false);
    VrClockOutputs out;
    ASSERT_TRUE(OverrideClocks(70000, 90000, out));
    EXPECT_EQ(LogLines("(Debug) ZYM_SetPowerState : from = 0, to = 1").size(), 2u);
    EXPECT_EQ(LogLines("(Debug) ZYM_SetPowerState : from = 1, to = 0").size(), 1u);
    for (std::uint32_t mode : {1u, 2u}) {
        EXPECT_EQ(VarrowWattmodeTable().GetMemoryClock(mode, 0), 90000u) << "mode " << mode;
    }
    ExpectEngineClockInOrdinaryEntries(70000);
    EXPECT_NE(out.engine, kVrClockUntouched) << "read back";
    EXPECT_NE(out.memory, kVrClockUntouched) << "read back";
}

// A memory clock whose DPM is off is not written; the running mode (boot) stays.
TEST(VRWattmodeClocks, OnlyTheClockOfARunningDpmIsWritten)
{
    StartBoard(true);
    VrClockOutputs out;
    ASSERT_TRUE(OverrideClocks(70000, 90000, out));
    ExpectEngineClockInOrdinaryEntries(70000);
    EXPECT_NE(VarrowWattmodeTable().GetMemoryClock(1, 0), 90000u);
    EXPECT_TRUE(LogLines("ZYM_SetPowerState").empty()) << "boot to boot";
}

// No clock for a running DPM: false before any mode change, table and outputs untouched.
TEST(VRWattmodeClocks, NothingToSetFailsAndChangesNothing)
{
    StartBoard(true);
    const std::uint32_t engineBefore = VarrowWattmodeTable().GetEngineClock(1, 0);
    VrClockOutputs out;
    EXPECT_FALSE(OverrideClocks(0, 90000, out));
    EXPECT_EQ(
        LogLines("(Error) CVarrowClockControl:SetClocks - no clock to set via WMTable.").size(),
        1u);
    EXPECT_TRUE(LogLines("SetWMMode").empty());
    EXPECT_EQ(VarrowWattmodeTable().GetEngineClock(1, 0), engineBefore);
    EXPECT_EQ(out.engine, kVrClockUntouched);
    EXPECT_EQ(out.memory, kVrClockUntouched);
}

}  // namespace
}  // namespace pravik::test
