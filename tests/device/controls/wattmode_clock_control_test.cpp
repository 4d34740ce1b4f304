// The driver-backed clock control over the simulated display driver: clocks edited into the
// driver's copy of the power-state table, uploaded, and the driver's power-state handling
// restarted; the video BIOS clock method where DPM is off or the caller asks for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/base/tool_root.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/platform/display_protocol.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/device/controls/driver_controls_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

namespace display = platform::display;

constexpr std::uint32_t kWattmodeClockControlUntouched = 0xDEAD;

// A device with a video BIOS clock control (scripted) whose power-state control says DPM is
// on or off (or which has none), the driver-backed control built by its getter.
CWattmodeClockControl& Control(std::optional<bool> dpm, bool pcieGenTable = true)
{
    FamilyScript().clockControl = GraphicsFamilyScript::ClockScript{};
    FamilyScript().dpmEnabled = dpm;
    if (pcieGenTable) {
        UsePCIEGenTable();
    }
    CRegisterTestDevice& device = StartWithDisplayDriver();
    auto* control = dynamic_cast<CWattmodeClockControl*>(device.GetWattmodeClockControl());
    if (control == nullptr) {
        throw std::runtime_error("no driver-backed clock control");
    }
    return *control;
}

CWattmodeTable& Table()
{
    return *DeviceAt().GetWattmodeTable();
}

TEST(WattmodeClockControl, SetClocksEditsUploadsTheTableAndRestartsTheDriver)
{
    CWattmodeClockControl& control = Control(true);
    EXPECT_EQ(Table().GetEngineClock(1, 1), 50000u) << "the driver's copy was imported";
    std::uint32_t engine = kWattmodeClockControlUntouched;
    std::uint32_t memory = kWattmodeClockControlUntouched;
    ASSERT_TRUE(control.SetClocks(70000, &engine, 90500, &memory, ClockFlags{}));
    EXPECT_EQ(engine, 70000u);
    EXPECT_EQ(memory, 90500u);
    EXPECT_THAT(EngineClocks(Table()), Contains(70000u));
    EXPECT_THAT(MemoryClocks(Table()), Contains(90500u));
    // Every state at the video BIOS table's highest non-boot VDDC (the driver's copy had 950).
    EXPECT_THAT(VDDCs(Table()), Each(1100u));
    EXPECT_THAT(CPCIEGenTable::GenerationsSet(),
                ElementsAre(std::pair<std::uint32_t, std::uint32_t>{1, 2}));
    ASSERT_THAT(DriverAdapter().uploads, SizeIs(1));
    EXPECT_EQ(DriverAdapter().uploads[0], TableBytes(Table()));
    EXPECT_EQ(DriverAdapter().modeSwitches, 1u);
    EXPECT_EQ(DriverAdapter().restarts, 1u);
    EXPECT_THAT(ControlCalls(), ElementsAre("IsDPMEnabled(0)"))
        << "DPM on: no video BIOS clock method";
    // The restart sits between two 100 ms sleeps of virtual time.
    const std::vector<std::uint32_t> uploads = SendTimes(display::kWritePowerStateTable);
    const std::vector<std::uint32_t> restarts = SendTimes(display::kRestartPowerStates);
    ASSERT_THAT(uploads, SizeIs(1));
    ASSERT_THAT(restarts, SizeIs(1));
    EXPECT_EQ(restarts[0] - uploads[0], 100u);
    EXPECT_GE(sim::ActiveMachine()->Clock().TickCount(), restarts[0] + 100u);
    EXPECT_THAT(LogLines("WattmodeTable after changes.."), SizeIs(1));
}

TEST(WattmodeClockControl, ZeroClocksStillRaiseTheVoltagesUploadAndRestart)
{
    CWattmodeClockControl& control = Control(true);
    const std::vector<std::uint32_t> engineBefore = EngineClocks(Table());
    std::uint32_t engine = kWattmodeClockControlUntouched;
    std::uint32_t memory = kWattmodeClockControlUntouched;
    ASSERT_TRUE(control.SetClocks(0, &engine, 0, &memory, ClockFlags{}));
    EXPECT_EQ(engine, kWattmodeClockControlUntouched);
    EXPECT_EQ(memory, kWattmodeClockControlUntouched);
    EXPECT_EQ(EngineClocks(Table()), engineBefore);
    EXPECT_THAT(VDDCs(Table()), Each(1100u));
    EXPECT_THAT(DriverAdapter().uploads, SizeIs(1));
    EXPECT_EQ(DriverAdapter().restarts, 1u);
}

TEST(WattmodeClockControl, FamilyBytesKeepTheVoltagesAndThePCIeGeneration)
{
    CWattmodeClockControl& control = Control(true);
    ClockFlags flags;
    flags.FamilyFlag2 = 1;
    flags.FamilyFlag3 = 1;
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_TRUE(control.SetClocks(70000, &engine, 0, &memory, flags));
    EXPECT_THAT(VDDCs(Table()), Each(950u));
    EXPECT_THAT(CPCIEGenTable::GenerationsSet(), IsEmpty());
}

TEST(WattmodeClockControl, RestoreClocksRebuildsTheTableFromTheVideoBios)
{
    CWattmodeClockControl& control = Control(true);
    ClockFlags flags;
    flags.RestoreClocks = 1;
    std::uint32_t engine = kWattmodeClockControlUntouched;
    std::uint32_t memory = kWattmodeClockControlUntouched;
    ASSERT_TRUE(control.SetClocks(70000, &engine, 90000, &memory, flags));
    EXPECT_EQ(Table().GetEngineClock(1, 1), 150000u) << "the video BIOS copy's clock";
    EXPECT_THAT(EngineClocks(Table()), Not(Contains(70000u)));
    EXPECT_THAT(DriverAdapter().uploads, SizeIs(1));
    EXPECT_EQ(DriverAdapter().restarts, 1u);
    EXPECT_THAT(ControlCalls(), IsEmpty());
    EXPECT_THAT(LogLines("CWattmodeClockControl::SetClocks() restoring clocks."), SizeIs(1));
    EXPECT_EQ(engine, 70000u) << "the out-values report what was asked";
}

TEST(WattmodeClockControl, ResetClocksReportsAnUploadTheDriverRefuses)
{
    CWattmodeClockControl& control = Control(true);
    DriverAdapter().results[display::kWritePowerStateTable] = 5;
    EXPECT_FALSE(control.ResetClocks());
    EXPECT_EQ(Table().GetEngineClock(1, 1), 150000u) << "the table is rebuilt all the same";
    EXPECT_EQ(DriverAdapter().modeSwitches, 0u);
    EXPECT_THAT(LogLines("(Error) CWattmodeClockControl::ResetClocks() - failed to upload WM table "
                         "to the driver."),
                SizeIs(1));
}

// The video BIOS clock method runs first where DPM is off (DPM stays off) or where the caller
// asks for it (DPM off around it); a device without a power-state control cannot tell, so
// the method runs without switching DPM; the driver's table is edited in every case.
struct VbiosMethodCase {
    const char* name;
    std::optional<bool> dpm;
    std::uint8_t familyFlag4;
    std::vector<std::string> calls;
};

void PrintTo(const VbiosMethodCase& c, std::ostream* out)
{
    *out << c.name;
}

class VideoBiosClockMethod : public testing::TestWithParam<VbiosMethodCase> {};

TEST_P(VideoBiosClockMethod, RunsBeforeTheDriversTableIsEdited)
{
    const VbiosMethodCase& c = GetParam();
    CWattmodeClockControl& control = Control(c.dpm);
    ClockFlags flags;
    flags.FamilyFlag4 = c.familyFlag4;
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    EXPECT_TRUE(control.SetClocks(70000, &engine, 90000, &memory, flags));
    EXPECT_EQ(ControlCalls(), c.calls);
    EXPECT_THAT(DriverAdapter().uploads, SizeIs(1));
    EXPECT_THAT(LogLines("CWattmodeClockControl::SetClocks() - using VANTABIOS clock method"),
                SizeIs(1));
    EXPECT_THAT(LogLines("(Warning) CWattmodeClockControl::SetClocks() - no power-state control, "
                         "DPM taken as off"),
                SizeIs(c.dpm ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    WattmodeClockControl, VideoBiosClockMethod,
    testing::Values(VbiosMethodCase{"DpmOff",
                                    false,
                                    0,
                                    {"IsDPMEnabled(0)", "EnableDPM(0, 0)",
                                     "SetClocks(70000, 90000, 0 0 0 0 0 0 0 0 0)"}},
                    VbiosMethodCase{
                        "AskedFor",
                        true,
                        1,
                        {"IsDPMEnabled(0)", "EnableDPM(0, 0)",
                         "SetClocks(70000, 90000, 0 0 0 0 1 0 0 0 0)", "EnableDPM(0, 1)"}},
                    VbiosMethodCase{"NoPowerStateControl",
                                    std::nullopt,
                                    0,
                                    {"SetClocks(70000, 90000, 0 0 0 0 0 0 0 0 0)"}}),
    [](const testing::TestParamInfo<VbiosMethodCase>& param) {
        return std::string(param.param.name);
    });

// A table whose layout has no PCIe generation cannot keep the boot table's: the edit stops
// before the upload unless FamilyFlag3 says to keep the generation.
TEST(WattmodeClockControl, TableWithoutPCIeGenerationsRefusesUnlessItIsKept)
{
    CWattmodeClockControl& control = Control(true, false);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    EXPECT_FALSE(control.SetClocks(70000, &engine, 0, &memory, ClockFlags{}));
    EXPECT_THAT(LogLines("(Error) CWattmodeClockControl::SetWattmodeClocks() - Failed to set PCIE "
                         "Gen to the max!"),
                SizeIs(1));
    EXPECT_THAT(DriverAdapter().uploads, IsEmpty());
    EXPECT_EQ(DriverAdapter().restarts, 1u);
    ClockFlags keep;
    keep.FamilyFlag3 = 1;
    EXPECT_TRUE(control.SetClocks(70000, &engine, 0, &memory, keep));
    EXPECT_THAT(DriverAdapter().uploads, SizeIs(1));
}

TEST(WattmodeClockControl, GetClocksGivesTheHighestOfTheCurrentModesFirstThreeLevels)
{
    CWattmodeClockControl& control = Control(true);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_TRUE(control.GetClocks(&engine, &memory, ClockGetFlags{}));
    EXPECT_EQ(engine, 50000u);
    EXPECT_EQ(memory, 90000u);
    EXPECT_THAT(LogLines("CWattmodeClockControl::GetClocks() - current wmmode = 1"), SizeIs(1));
    ClockGetFlags withDPM;
    withDPM.IncludeDPMClocks = 1;
    EXPECT_TRUE(control.GetClocks(&engine, &memory, withDPM));
    EXPECT_THAT(ControlCalls(), ElementsAre("GetClocks(1)"));
    DriverAdapter().results[display::kCurrentPowerState] = 5;
    EXPECT_FALSE(control.GetClocks(&engine, &memory, ClockGetFlags{}));
    EXPECT_THAT(
        LogLines("CWattmodeClockControl::GetClocks() - Failed to obtain current wattmode mode!"),
        SizeIs(1));
}

TEST(WattmodeClockControl, DecoderClocksOfEveryModeThatHasThemAreUploadedWithoutRestart)
{
    CWattmodeClockControl& control = Control(true);
    ASSERT_TRUE(control.SetDriverQVXClocks(60000, 45000));
    EXPECT_EQ(Table().GetVCLK(2), 60000u);
    EXPECT_EQ(Table().GetDCLK(2), 45000u);
    EXPECT_EQ(Table().GetVCLK(1), 0u) << "a mode without decoder clocks keeps none";
    EXPECT_THAT(DriverAdapter().uploads, SizeIs(1));
    EXPECT_EQ(DriverAdapter().restarts, 0u);
}

TEST(WattmodeClockControl, DecoderClocksNeedTheLongNonClockRecords)
{
    FamilyScript().dpmEnabled = true;
    CRegisterTestDevice& device = StartWithDisplayDriver(
        GraphicsFamilyScript::DriverControls::Discrete, DriverLayout(4), StandardLayout(4));
    CClockControl* control = device.GetWattmodeClockControl();
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->SetDriverQVXClocks(60000, 45000));
    EXPECT_THAT(LogLines("(Warning) CWattmodeClockControl::SetDriverQVXClocks() - QVX clock "
                         "entries not available in Wattmode table"),
                SizeIs(1));
    EXPECT_THAT(DriverAdapter().uploads, IsEmpty());
}

TEST(WattmodeClockControl, DriverClocksOfOtherEnginesAreNotSupported)
{
    CWattmodeClockControl& control = Control(true);
    EXPECT_FALSE(control.SetDriverQVNClocks(1, 2));
    EXPECT_FALSE(control.SetDriverEClock(1));
    EXPECT_FALSE(control.SetDriverSAMClock(1));
    EXPECT_FALSE(control.SetDriverACPClock(1));
    for (const char* operation :
         {"SetDriverQVNClocks", "SetDriverEClock", "SetDriverSAMClock", "SetDriverACPClock"}) {
        EXPECT_THAT(LogLines("(Error) CWattmodeClockControl::" + std::string(operation) +
                             "() - Not supported."),
                    SizeIs(1));
    }
}

TEST(WattmodeClockControl, ReportsAndMonitorsComeFromTheVideoBiosClockControl)
{
    CWattmodeClockControl& control = Control(true);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    EXPECT_TRUE(control.GetDefaultClocks(&engine, &memory));
    EXPECT_TRUE(control.SetCGPerfMonitorControl(3, 4));
    EXPECT_THAT(ControlCalls(), ElementsAre("GetDefaultClocks()", "SetCGPerfMonitorControl(3, 4)"));
}

// A record whose table did not come from the driver reaches neither the driver's current mode
// nor its restart: the edit stops before the upload and SetClocks reports failure.
TEST(WattmodeClockControl, WithoutTheDriversTableNeitherModeNorRestart)
{
    FamilyScript().dpmEnabled = true;
    UsePCIEGenTable();
    std::vector<std::uint8_t> refused = sim::WattmodeTableBytes(DriverLayout());
    refused.resize(refused.size() - 8);
    CRegisterTestDevice& device = StartWithDisplayDriver();
    DriverAdapter().table = refused;
    DriverAdapter().reportedSize = static_cast<std::uint32_t>(refused.size());
    EXPECT_EQ(device.GetWattmodeClockControl(), nullptr);
    ASSERT_EQ(toolroot::Environment()->GetDriverIDInfo(&device).tableValid, 0);
    CWattmodeClockControl control(&device);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    EXPECT_FALSE(control.SetClocks(70000, &engine, 0, &memory, ClockFlags{}));
    EXPECT_THAT(DriverAdapter().uploads, IsEmpty());
    EXPECT_EQ(DriverAdapter().restarts, 0u);
    EXPECT_THAT(LogLines("(Error) CWattmodeClockControl::SetWattmodeClocks() - Failed to obtain "
                         "current wattmode mode!"),
                SizeIs(1));
    EXPECT_THAT(LogLines("CWattmodeClockControl::SetClocks() FAIL while restarting wattmode."),
                SizeIs(1));
}

TEST(WattmodeClockControl, WithoutTheDisplayDriverNoneIsBuiltAndTheVideoBiosControlAnswers)
{
    FamilyScript().clockControl = GraphicsFamilyScript::ClockScript{};
    CRegisterTestDevice& device = StartWithoutDisplayDriver();
    EXPECT_EQ(device.GetWattmodeClockControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    ASSERT_NE(device.GetClockControl(), nullptr);
    CWattmodeClockControl control(&device);
    std::uint32_t size = 0;
    std::uint32_t state = 0;
    EXPECT_FALSE(control.GetWMTableSize(&size));
    EXPECT_FALSE(control.GetCurrentWMState(&state));
    EXPECT_FALSE(control.RestartWattmode());
    EXPECT_THAT(LogLines("== Wattmode Clock Control =="), SizeIs(1));
}

}  // namespace
}  // namespace pravik::test
