// The APU families' driver-backed clock control over the simulated display driver: the
// engine clock of every state, the decoder clocks with a restart, no video BIOS fallback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "pravik/device/controls/glent_wattmode_clock_control.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/platform/display_protocol.h"
#include "tests/device/controls/driver_controls_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::Each;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kGlentWattmodeClockControlUntouched = 0xDEAD;

CGlentWattmodeClockControl& Control(const sim::WattmodeTableLayout& driverLayout = DriverLayout())
{
    FamilyScript().clockControl = GraphicsFamilyScript::ClockScript{};
    FamilyScript().dpmEnabled = true;
    CRegisterTestDevice& device =
        StartWithDisplayDriver(GraphicsFamilyScript::DriverControls::Apu, driverLayout);
    auto* control = dynamic_cast<CGlentWattmodeClockControl*>(device.GetWattmodeClockControl());
    if (control == nullptr) {
        throw std::runtime_error("no APU driver-backed clock control");
    }
    return *control;
}

CWattmodeTable& Table()
{
    return *DeviceAt().GetWattmodeTable();
}

TEST(GlentWattmodeClockControl, SetClocksEditsTheEngineClockOnlyWithoutVideoBiosFallback)
{
    CGlentWattmodeClockControl& control = Control();
    const std::vector<std::uint32_t> memoryBefore = MemoryClocks(Table());
    std::uint32_t engine = kGlentWattmodeClockControlUntouched;
    std::uint32_t memory = kGlentWattmodeClockControlUntouched;
    ASSERT_TRUE(control.SetClocks(70000, &engine, 90500, &memory, ClockFlags{}));
    EXPECT_THAT(EngineClocks(Table()), Each(70000u));
    EXPECT_EQ(MemoryClocks(Table()), memoryBefore);
    EXPECT_THAT(VDDCs(Table()), Each(1100u));
    EXPECT_EQ(engine, 70000u);
    EXPECT_EQ(memory, kGlentWattmodeClockControlUntouched);
    ASSERT_THAT(DriverAdapter().uploads, SizeIs(1));
    EXPECT_EQ(DriverAdapter().uploads[0], TableBytes(Table()));
    EXPECT_EQ(DriverAdapter().restarts, 1u);
    EXPECT_THAT(FamilyScript().controlCalls, IsEmpty());
}

TEST(GlentWattmodeClockControl, ZeroEngineClockIsReportedAndLeavesTheClocks)
{
    CGlentWattmodeClockControl& control = Control();
    const std::vector<std::uint32_t> engineBefore = EngineClocks(Table());
    std::uint32_t engine = kGlentWattmodeClockControlUntouched;
    std::uint32_t memory = kGlentWattmodeClockControlUntouched;
    ClockFlags keepVoltages;
    keepVoltages.FamilyFlag2 = 1;
    ASSERT_TRUE(control.SetClocks(0, &engine, 0, &memory, keepVoltages));
    EXPECT_EQ(engine, 0u);
    EXPECT_EQ(EngineClocks(Table()), engineBefore);
    EXPECT_THAT(VDDCs(Table()), Each(950u));
    EXPECT_THAT(DriverAdapter().uploads, SizeIs(1));
}

TEST(GlentWattmodeClockControl, GetClocksIgnoresZeroLevels)
{
    sim::WattmodeTableLayout layout = DriverLayout();
    layout.clockInfos[4].engineClock = 0;
    CGlentWattmodeClockControl& control = Control(layout);
    std::uint32_t engine = 0;
    std::uint32_t memory = kGlentWattmodeClockControlUntouched;
    ASSERT_TRUE(control.GetClocks(&engine, &memory, ClockGetFlags{}));
    EXPECT_EQ(engine, 40000u);
    EXPECT_EQ(memory, kGlentWattmodeClockControlUntouched);
}

TEST(GlentWattmodeClockControl, GetClocksIsZeroWhenEveryLevelIsZero)
{
    sim::WattmodeTableLayout layout = DriverLayout();
    for (std::size_t record = 3; record < 6; ++record) {
        layout.clockInfos[record].engineClock = 0;
    }
    CGlentWattmodeClockControl& control = Control(layout);
    std::uint32_t engine = kGlentWattmodeClockControlUntouched;
    std::uint32_t memory = 0;
    ASSERT_TRUE(control.GetClocks(&engine, &memory, ClockGetFlags{}));
    EXPECT_EQ(engine, 0u);
}

TEST(GlentWattmodeClockControl, DecoderClocksAreUploadedAndTheDriverRestarted)
{
    CGlentWattmodeClockControl& control = Control();
    ASSERT_TRUE(control.SetDriverQVXClocks(0, 45000));
    EXPECT_EQ(Table().GetVCLK(2), 54000u) << "a clock of 0 is kept";
    EXPECT_EQ(Table().GetDCLK(2), 45000u);
    EXPECT_THAT(DriverAdapter().uploads, SizeIs(1));
    EXPECT_EQ(DriverAdapter().restarts, 1u);
    EXPECT_THAT(LogLines("CGlentWattmodeClockControl::SetDriverQVXClocks() - wmmode = 2, cur_vclk "
                         "= 54000, cur_dclk = 40000"),
                SizeIs(1));
    DriverAdapter().results[platform::display::kRestartPowerStates] = 5;
    EXPECT_FALSE(control.SetDriverQVXClocks(60000, 0));
    EXPECT_THAT(LogLines("(Error) CGlentWattmodeClockControl::SetDriverQVXClocks() failure while "
                         "restarting wattmode."),
                SizeIs(1));
}

TEST(GlentWattmodeClockControl, RefusedUploadFailsTheSetAndTheRestartStillRuns)
{
    CGlentWattmodeClockControl& control = Control();
    DriverAdapter().results[platform::display::kWritePowerStateTable] = 5;
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    EXPECT_FALSE(control.SetClocks(70000, &engine, 0, &memory, ClockFlags{}));
    EXPECT_THAT(
        LogLines(
            "(Error) CGlentWattmodeClockControl::SetClocks() FAIL while setting wattmode clocks."),
        SizeIs(1));
    EXPECT_EQ(DriverAdapter().modeSwitches, 0u);
    EXPECT_EQ(DriverAdapter().restarts, 1u);
}

}  // namespace
}  // namespace pravik::test
