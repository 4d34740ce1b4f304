// The IR3564 driver on a simulated IR3564: the VID registers of each output, the read-back,
// and requests that have no VID refused before anything is sent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "pravik/board/regulators/i2c_voltage_control_ir3564.h"
#include "pravik/platform/sim/i2c/ir3564_regulator.h"
#include "tests/board/board_fixture.h"

namespace pravik::test {
namespace {

using sim::Ir3564Regulator;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint8_t kIr3564Address = 0x60;

std::unique_ptr<CI2CVoltageControlIR3564> DetectedIr3564(std::uint8_t output)
{
    BoardSetup board;
    board.lines[8] = {Chip("ir3564", kIr3564Address)};
    return DetectedDriver<CI2CVoltageControlIR3564>(board, 8u, kIr3564Address, output);
}

TEST(Ir3564Driver, OutputOneTakesItsVIDInFourRegistersOutputTwoInOne)
{
    auto first = DetectedIr3564(1);
    std::size_t mark = TraceMark();
    EXPECT_TRUE(first->SetVolt(1.0));
    // The code falls as the voltage rises, in steps of 6.25 mV down from 1.55 V: 1.0 V is (1.55 -
    // 1.0) / 0.00625 = 88, or 58 hex.
    EXPECT_THAT(I2CSince(mark), ElementsAre("line=8 S 60+ 43+ 58+ P", "line=8 S 60+ 44+ 58+ P",
                                            "line=8 S 60+ 45+ 58+ P", "line=8 S 60+ 46+ 58+ P"));
    // Built on the device that is already running, so that both drivers talk to the same simulated
    // chip.
    CI2CVoltageControlIR3564 second(DeviceAt().GetI2CControl(), 8, kIr3564Address, 2);
    ASSERT_TRUE(second.Detect());
    mark = TraceMark();
    EXPECT_TRUE(second.SetVolt(0.5));
    // Output two uses the same scale: (1.55 - 0.5) / 0.00625 = 168, or A8, sent once to register
    // 47.
    EXPECT_THAT(I2CSince(mark), ElementsAre("line=8 S 60+ 47+ A8+ P"));
    const Ir3564Regulator& chip = ChipOn<Ir3564Regulator>(8, kIr3564Address);
    EXPECT_DOUBLE_EQ(chip.Volts(1), 1.0);
    EXPECT_DOUBLE_EQ(chip.Volts(2), 0.5);
    double volts = 0.0;
    // Both outputs are read only after both were set, which shows that the write for output two
    // left output one alone.
    EXPECT_TRUE(first->GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.0);
    EXPECT_TRUE(second.GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 0.5);
}

TEST(Ir3564Driver, AFailedWriteEndsOutputOnesSequence)
{
    auto driver = DetectedIr3564(1);
    // Refuses the data byte of the first write. Registers 44 to 46 must then stay untouched.
    GpuOn().I2C().Line(8)->GetFaults().nakByte = 1;
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(driver->SetVolt(1.0));
    EXPECT_THAT(I2CSince(mark), ElementsAre("line=8 S 60+ 43+ 58- P"));
}

TEST(Ir3564Driver, OnlyZeroToOnePointFiveFiveVoltsAreSent)
{
    auto driver = DetectedIr3564(1);
    std::size_t mark = TraceMark();
    // 1.5563 V is barely more than one step above 1.55 V, the voltage of code 00. NaN is listed
    // because it fails every ordering comparison and can slip past a plain bounds check.
    for (double volts : {1.5563, 1.6, -0.1, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(driver->SetVolt(volts)) << volts;
    }
    EXPECT_THAT(I2CSince(mark), IsEmpty());
    // Both ends of the range are accepted: 1.55 V becomes 00 and 0 V becomes 248, or F8.
    EXPECT_TRUE(driver->SetVolt(1.55));
    EXPECT_TRUE(driver->SetVolt(0.0));
    // Each set writes four registers, so the trace holds eight writes, and Contains picks out the
    // one to register 43 for each voltage.
    EXPECT_THAT(I2CWritesSince(mark), testing::Contains("line=8 S 60+ 43+ 00+ P"));
    EXPECT_THAT(I2CWritesSince(mark), testing::Contains("line=8 S 60+ 43+ F8+ P"));
}

TEST(Ir3564Driver, ListsOneHundredTwentyEightLevels)
{
    auto driver = DetectedIr3564(1);
    std::array<std::uint32_t, CGenericVoltageControl::kMaxVoltageListEntries> list{};
    std::uint32_t count = 0;
    ASSERT_TRUE(driver->GetVoltageList(list.data(), &count));
    EXPECT_EQ(count, 128u);
    // The list is narrower than the range SetVolt accepts. It climbs from 600 mV in steps of 6.25
    // mV, and the last entry, 600 + 127 * 6.25 = 1393.75, loses its fraction.
    EXPECT_THAT((std::array{list[0], list[127]}), ElementsAre(600u, 1393u));
}

}  // namespace
}  // namespace pravik::test
