// The board voltage control's rail operations on simulated boards: each rail forwarded to its
// regulator with the Debug lines of VDDC and VDDCI, quiet refusals on rails without one, the
// caller's list left alone for an unknown rail, and copies that share the regulators and the
// register accessor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "pravik/board/hardware_voltage_control.h"
#include "pravik/board/regulators/i2c_voltage_control_ir3564.h"
#include "pravik/platform/sim/i2c/ir3564_regulator.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

constexpr std::uint16_t kVarrowGpuId = 0x6640;
constexpr std::uint16_t kBorrakGpuId = 0x6780;
constexpr std::uint16_t kQuarnGpuId = 0x6600;
constexpr std::uint16_t kIlvarGpuId = 0x94A0;

using List = std::array<std::uint32_t, CGenericVoltageControl::kMaxVoltageListEntries>;

// A Varrow board whose IR3564 serves VDDC on output 1 and VDDCI on output 2.
std::unique_ptr<CHardwareVoltageControl> VarrowBoard()
{
    auto control = std::make_unique<CHardwareVoltageControl>(
        &StartBoard({kVarrowGpuId,
                     "C999",
                     {{8, {Chip("ir3564", 0x60, {{"volts", 1.0}, {"volts_2", 0.5}})}}},
                     {}}));
    EXPECT_TRUE(control->Detect());
    return control;
}

TEST(HardwareVoltageControl, WithoutRegulatorsEveryRailRefusesAndOnlyGetVDDCILogs)
{
    CHardwareVoltageControl control(&StartBoard({kQuarnGpuId, "C999", {}, {}}));
    ASSERT_FALSE(control.Detect());
    const std::size_t mark = TraceMark();
    EXPECT_EQ(control.GetVDDC(), 0.0);
    EXPECT_EQ(control.GetVDDCI(), 0.0);
    EXPECT_EQ(control.GetMVDDC(), 0.0);
    EXPECT_EQ(control.GetMVDDQ(), 0.0);
    EXPECT_FALSE(control.SetVDDC(1.0));
    EXPECT_FALSE(control.SetVDDCI(1.0));
    EXPECT_FALSE(control.SetMVDDC(1.0));
    EXPECT_FALSE(control.SetMVDDQ(1.0));
    List list{};
    std::uint32_t count = 7;
    for (std::uint32_t rail = 0; rail <= 4; ++rail) {
        EXPECT_FALSE(control.GetVoltageList(list.data(), &count, rail)) << rail;
    }
    EXPECT_EQ(count, 7u);
    EXPECT_THAT(I2CSince(mark), IsEmpty());
    EXPECT_THAT(LogLines("CHardwareVoltageControl::Get"),
                ElementsAre(MatchesRegex(
                    R"(\(Debug\) CHardwareVoltageControl::GetVDDCI\(\), this = 0x[0-9a-f]+)")));
    EXPECT_THAT(LogLines("CHardwareVoltageControl::SetVDDC"), IsEmpty());
}

TEST(HardwareVoltageControl, EachRailIsForwardedToItsRegulatorWithTheVDDCLines)
{
    std::unique_ptr<CHardwareVoltageControl> control = VarrowBoard();
    EXPECT_DOUBLE_EQ(control->GetVDDC(), 1.0);
    EXPECT_DOUBLE_EQ(control->GetVDDCI(), 0.5);
    EXPECT_TRUE(control->SetVDDC(0.9));
    EXPECT_TRUE(control->SetVDDCI(0.75));
    EXPECT_FALSE(control->SetMVDDC(1.5));
    const sim::Ir3564Regulator& chip = ChipOn<sim::Ir3564Regulator>(8, 0x60);
    EXPECT_DOUBLE_EQ(chip.Volts(1), 0.9);
    EXPECT_DOUBLE_EQ(chip.Volts(2), 0.75);
    EXPECT_THAT(LogLines("CHardwareVoltageControl::GetVDDC()"),
                ElementsAre(MatchesRegex(
                    R"(\(Debug\) CHardwareVoltageControl::GetVDDC\(\), this = 0x[0-9a-f]+, )"
                    R"(volt = 1, status = 1, device = \(1,0\))")));
    EXPECT_THAT(LogLines("CHardwareVoltageControl::SetVDDC"),
                ElementsAre(MatchesRegex(
                    R"(\(Debug\) CHardwareVoltageControl::SetVDDC\(\), this = 0x[0-9a-f]+, )"
                    R"(volt = 0.9, status = 1)")));
}

TEST(HardwareVoltageControl, AFailedVDDCReadGivesZeroAndLogsStatusZero)
{
    std::unique_ptr<CHardwareVoltageControl> control = VarrowBoard();
    GpuOn().I2C().Line(8)->GetFaults().nakAddress = true;
    EXPECT_EQ(control->GetVDDC(), 0.0);
    EXPECT_EQ(control->GetVDDCI(), 0.0);
    EXPECT_FALSE(control->SetVDDC(1.0));
    EXPECT_THAT(LogLines("CHardwareVoltageControl::GetVDDC()"),
                ElementsAre(testing::HasSubstr(", status = 0, device = (1,0)")));
    EXPECT_THAT(LogLines("CHardwareVoltageControl::SetVDDC"),
                ElementsAre(testing::HasSubstr(", status = 0")));
}

TEST(HardwareVoltageControl, TheListsOfVDDCAndVDDCIAreTheRegulatorsWithTheirLines)
{
    std::unique_ptr<CHardwareVoltageControl> control = VarrowBoard();
    List list{};
    std::uint32_t count = 0;
    ASSERT_TRUE(control->GetVoltageList(list.data(), &count, CVoltageControl::kRailVDDCI));
    EXPECT_EQ(count, 128u);
    List direct{};
    std::uint32_t directCount = 0;
    CI2CVoltageControlIR3564 regulator(DeviceAt().GetI2CControl(), 8, 0x60, 1);
    ASSERT_TRUE(regulator.Detect());
    ASSERT_TRUE(regulator.GetVoltageList(direct.data(), &directCount));
    ASSERT_TRUE(control->GetVoltageList(list.data(), &count, CVoltageControl::kRailVDDC));
    EXPECT_EQ(count, directCount);
    EXPECT_EQ(list, direct);
    EXPECT_THAT(LogLines("CHardwareVoltageControl::GetVoltage"),
                ElementsAre("(Debug) CHardwareVoltageControl::GetVoltagelist VDDCI ",
                            "(Debug) CHardwareVoltageControl::GetVoltageLisst VDDC "));
}

// A copy drives the same regulator; destroying it leaves the original working.
TEST(HardwareVoltageControl, ACopySharesTheRegulators)
{
    std::unique_ptr<CHardwareVoltageControl> control = VarrowBoard();
    std::unique_ptr<CHardwareVoltageControl> copy = control->Clone();
    EXPECT_TRUE(copy->VDDCSupported && copy->VDDCISupported && copy->HasVoltageDeviceType11());
    EXPECT_TRUE(copy->SetVDDC(0.8));
    copy.reset();
    EXPECT_DOUBLE_EQ(control->GetVDDC(), 0.8);
    EXPECT_DOUBLE_EQ(ChipOn<sim::Ir3564Regulator>(8, 0x60).Volts(1), 0.8);
}

// The GPIO VID regulator of the copy reaches the GPU through the accessor of the control that
// made it, which outlives that control.
TEST(HardwareVoltageControl, ACopysGpioVIDRegulatorOutlivesTheOriginal)
{
    auto control =
        std::make_unique<CHardwareVoltageControl>(&StartBoard({kIlvarGpuId, "C128", {}, {}}));
    AddGpioVidPins(0x5E7, 0x90A000, {0x5E9});
    ASSERT_TRUE(control->Detect());
    std::unique_ptr<CHardwareVoltageControl> copy = control->Clone();
    control.reset();
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(copy->SetVDDCI(1.28));
    EXPECT_THAT(RegisterWritesSince(mark),
                ElementsAre(RegisterWrite(0x5E7, 0), RegisterWrite(0x5E8, 0x90A000),
                            RegisterWrite(0x5E6, 0x90A000)));
    EXPECT_DOUBLE_EQ(copy->GetVDDCI(), 1.28);
}

TEST(HardwareVoltageControl, TheVDDCRegulatorIdComesOnlyFromTheVideoBios)
{
    CHardwareVoltageControl control(
        &StartBoard({kBorrakGpuId, "C999", {{8, {Chip("vt1165", 0xE0)}}}, {}}));
    ASSERT_TRUE(control.Detect());
    ASSERT_TRUE(control.VDDCSupported);
    std::uint8_t id = 0x55;
    EXPECT_FALSE(control.GetVDDCRegulatorType(&id));
    EXPECT_EQ(id, 0x55);
}

}  // namespace
}  // namespace pravik::test
