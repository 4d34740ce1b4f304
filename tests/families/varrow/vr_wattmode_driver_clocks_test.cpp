// The Varrow driver-backed clock control on the Hirvale board with the display driver's
// power-state control: the edited table goes to the driver, engine and memory clocks restart
// its power-state handling, and a failed set leaves the caller's outputs as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/platform/sim/display/sim_display_driver.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "tests/families/varrow/vr_wattmode_parts.h"
#include "tests/powerstate/hirvale_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

void StartWithDriver(const nlohmann::json& results = nlohmann::json::object())
{
    ASSERT_NE(HirvaleDriverBoard(results).Start(), 0u);
}

CWattmodeClockControl& DriverClocks()
{
    auto* control =
        dynamic_cast<CWattmodeClockControl*>(VarrowBoard::Device().GetWattmodeClockControl());
    if (control == nullptr) {
        throw std::logic_error("no driver-backed clock control");
    }
    return *control;
}

const sim::DisplayAdapter& Adapter()
{
    return *sim::ActiveMachine()->DisplayDriver().Adapter(4);
}

// Engine clock 0: only the memory clocks change, in a table collapsed to one level; the
// driver gets it and restarts, and both outputs take the requested values.
TEST(VRWattmodeDriverClocks, MemoryClockAloneGoesToTheDriverCollapsed)
{
    StartWithDriver();
    const std::uint32_t engineBefore = VarrowWattmodeTable().GetEngineClock(1, 0);
    VrClockOutputs out;
    ASSERT_TRUE(DriverClocks().SetClocks(0, &out.engine, 80000, &out.memory, ClockFlags{}));
    for (std::uint32_t mode : {1u, 2u}) {
        EXPECT_EQ(VarrowWattmodeTable().GetMemoryClock(mode, 0), 80000u) << "mode " << mode;
    }
    EXPECT_NE(VarrowWattmodeTable().GetEngineClock(1, 0), engineBefore) << "collapsed to one level";
    ASSERT_EQ(Adapter().uploads.size(), 1u);
    EXPECT_EQ(Adapter().restarts, 1u);
    EXPECT_EQ(out.engine, 0u);
    EXPECT_EQ(out.memory, 80000u);
    EXPECT_EQ(LogLines("(Debug) WattmodeTable before changes..").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) WattmodeTable after changes..").size(), 1u);
}

// A refused upload still restarts the driver; the result is false and the outputs stay.
TEST(VRWattmodeDriverClocks, ARefusedUploadStillRestartsAndLeavesTheOutputs)
{
    StartWithDriver({{"0xC08004", 5}});
    VrClockOutputs out;
    EXPECT_FALSE(DriverClocks().SetClocks(70000, &out.engine, 80000, &out.memory, ClockFlags{}));
    EXPECT_EQ(Adapter().restarts, 1u);
    EXPECT_EQ(LogLines("(Error) CVarrowWattmodeClockControlWin::SetClocks() FAIL while setting "
                       "wattmode clocks.")
                  .size(),
              1u);
    EXPECT_EQ(out.engine, kVrClockUntouched);
    EXPECT_EQ(out.memory, kVrClockUntouched);
}

// The restore sends the video BIOS's table back uncollapsed, restarts, and stores the request.
TEST(VRWattmodeDriverClocks, RestoreSendsTheBiosTableBack)
{
    StartWithDriver();
    const std::uint32_t engineBefore = VarrowWattmodeTable().GetEngineClock(1, 0);
    ClockFlags restore;
    restore.RestoreClocks = 1;
    VrClockOutputs out;
    ASSERT_TRUE(DriverClocks().SetClocks(70000, &out.engine, 80000, &out.memory, restore));
    EXPECT_EQ(VarrowWattmodeTable().GetEngineClock(1, 0), engineBefore);
    EXPECT_EQ(Adapter().uploads.size(), 1u);
    EXPECT_EQ(Adapter().restarts, 1u);
    EXPECT_EQ(out.engine, 70000u);
    EXPECT_EQ(out.memory, 80000u);
}

// No multimedia clock: the table goes back unchanged between both listings, no restart.
TEST(VRWattmodeDriverClocks, NoMultimediaClockWritesTheTableBackUnchanged)
{
    StartWithDriver();
    const std::vector<std::uint8_t> before = Adapter().table;
    ASSERT_TRUE(DriverClocks().SetDriverQVXClocks(0, 0));
    ASSERT_EQ(Adapter().uploads.size(), 1u);
    EXPECT_EQ(Adapter().uploads.back(), before);
    EXPECT_EQ(Adapter().restarts, 0u);
    EXPECT_EQ(LogLines("(Debug) Wattmode table before changes").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) Wattmode table after changes").size(), 1u);
}

TEST(VRWattmodeDriverClocks, GetClocksIsNotSupported)
{
    StartWithDriver();
    VrClockOutputs out;
    EXPECT_FALSE(DriverClocks().GetClocks(&out.engine, &out.memory, ClockGetFlags{}));
    EXPECT_EQ(
        LogLines("CVarrowWattmodeClockControlWin::GetClocks() - Not supported. Flags = ").size(),
        1u);
    EXPECT_EQ(out.engine, kVrClockUntouched);
}

TEST(VRWattmodeDriverClocks, WithoutTheDriverThereIsNoControl)
{
    ASSERT_NE(HirvalePowerBoard().Start(), 0u);
    EXPECT_EQ(VarrowBoard::Device().GetWattmodeClockControl(), nullptr);
    EXPECT_EQ(LogLines("(Debug) Wattmode support in driver not detected. ").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) == Preparing Wattmode Clock Control ==").size(), 1u);
}

// A multimedia clock set through its divider with the display driver's power states: the
// driver's states take the found DID's clock plus 5 (10 kHz units); the main PLL gives 600 MHz.
TEST(VRWattmodeDriverClocks, AMultimediaClockRetargetsTheDriverFiveAbove)
{
    VarrowBoard board = HirvaleDriverBoard();
    (*board.image)["dataTables"][std::to_string(sim::VbiosImageBuilder::kFirmwareInfoTable)] =
        sim::FirmwareInfoTable({.formatRevision = 2,
                                .contentRevision = 2,
                                .defaultEngineClock = 30000,
                                .defaultMemoryClock = 15000,
                                .gpuPllOutput = 60000},
                               {.size = 96, .bootVddc = 900});
    ASSERT_NE(board.Start(), 0u);
    ASSERT_TRUE(VarrowBoard::Device().GetClockControl()->SetECLK(20000, ClockFlags{}));
    EXPECT_EQ(VarrowWattmodeTable().GetECLK(1, 0), 20005u);
    EXPECT_EQ(Adapter().uploads.size(), 1u);
    EXPECT_EQ(LogLines("updating QVN clock used by wattmode").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
