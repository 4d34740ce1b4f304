// The CHL8225 driver on a simulated CHL8225: the VID and the override that lets it drive the
// output, the read-backs, its four-level list through the three-argument form only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "pravik/board/regulators/i2c_voltage_control_chil8225.h"
#include "pravik/platform/sim/i2c/chl8225_regulator.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Chl8225Regulator;
using testing::ElementsAre;

constexpr std::uint8_t kChil8225Address = 0x60;

// Starts a board with the chip at the given output voltage and returns a driver whose Detect has
// already been handled by the fixture.
std::unique_ptr<CI2CVoltageControlCHIL8225> DetectedChil8225(double volts = 1.0)
{
    BoardSetup board;
    board.lines[8] = {Chip("chl8225", kChil8225Address, {{"volts", volts}})};
    return DetectedDriver<CI2CVoltageControlCHIL8225>(board, 8u, kChil8225Address);
}

TEST(Chl8225Driver, TheVIDThenTheOverrideBitSetTheOutput)
{
    auto driver = DetectedChil8225();
    // The override register starts with other bits set so that the trace can show them kept: 0x05
    // is read and 0x45 written, which adds only bit 6. The log line gives the value before the
    // change.
    ChipOn<Chl8225Regulator>(8, kChil8225Address)
        .SetRegister(Chl8225Regulator::kOverrideRegister, 0x05);
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(driver->SetVolt(1.2));
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=8 S 60+ D1+ 8F+ P", "line=8 S 60+ D0+ Sr 61+ r:05 P",
                            "line=8 S 60+ D0+ 45+ P", "line=8 P"));
    EXPECT_DOUBLE_EQ(ChipOn<Chl8225Regulator>(8, kChil8225Address).Volts(), 1.2);
    EXPECT_THAT(LogLines("EnableVIDOverride"),
                ElementsAre("(Debug) CI2CVoltageControlCHIL8225::EnableVIDOverride() - Register "
                            "0xD0h = 0x5"));
}

TEST(Chl8225Driver, AVIDThatDidNotGoThroughIsNotPutInForce)
{
    auto driver = DetectedChil8225();
    ChipOn<Chl8225Regulator>(8, kChil8225Address).SetRegister(Chl8225Regulator::kVidRegister, 0xFF);
    // The fault hits the second byte after the address, here the VID 0x8F, so the chip takes the
    // register number but refuses the value.
    GpuOn().I2C().Line(8)->GetFaults().nakByte = 1;
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(driver->SetVolt(1.2));
    // SetVolt stops at the failed write and never touches 0xD0. Setting the override now would put
    // the stale 0xFF into force; without it the output stays at 1.0 V.
    EXPECT_THAT(I2CSince(mark), ElementsAre("line=8 S 60+ D1+ 8F- P"));
    EXPECT_DOUBLE_EQ(ChipOn<Chl8225Regulator>(8, kChil8225Address).Volts(), 1.0);
}

TEST(Chl8225Driver, ReadsTheVIDRegisterAndTheTelemetry)
{
    auto driver = DetectedChil8225(1.2);
    double volts = 0.0;
    EXPECT_TRUE(driver->GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.2);
    EXPECT_TRUE(driver->GetTelemetryVolt(&volts));
    // The VID gives the set voltage exactly, while the telemetry is cut to its step: 1.2 * 256 =
    // 307.2 becomes 307, and 307 / 256 = 1.19921875.
    EXPECT_DOUBLE_EQ(volts, 1.19921875);
}

TEST(Chl8225Driver, ListsItsFourLevelsOnlyThroughTheThreeArgumentForm)
{
    auto driver = DetectedChil8225();
    std::array<std::uint32_t, CGenericVoltageControl::kMaxVoltageListEntries> list{};
    // The 7 is a marker: the refused two-argument call must leave the count alone, and the
    // successful one must replace it with 4.
    std::uint32_t count = 7;
    EXPECT_FALSE(driver->GetVoltageList(list.data(), &count));
    EXPECT_EQ(count, 7u);
    ASSERT_TRUE(driver->GetVoltageList(list.data(), &count, 0));
    EXPECT_EQ(count, 4u);
    EXPECT_THAT((std::array{list[0], list[1], list[2], list[3]}),
                ElementsAre(950u, 1000u, 1050u, 1100u));
}

}  // namespace
}  // namespace pravik::test
