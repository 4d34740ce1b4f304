// The uP6266 driver on a simulated uP6266: the SVI value and its select bit, the register its
// control register puts in force, the bounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <ostream>

#include "pravik/board/regulators/i2c_voltage_control_up6266.h"
#include "pravik/platform/sim/i2c/up6266_regulator.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Up6266Regulator;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint8_t kUp6266Address = 0xA6;

// Starts D3 at 05, with low bits set and the select bit clear, so that a test can see whether the
// driver keeps the bits it does not own.
std::unique_ptr<CI2CVoltageControluP6266> DetectedUp6266()
{
    BoardSetup board;
    board.lines[8] = {Chip("up6266", kUp6266Address, {{"registers", {{"0xD3", "0x05"}}}})};
    return DetectedDriver<CI2CVoltageControluP6266>(board, 8u, kUp6266Address);
}

TEST(Up6266Driver, WritesTheSVIValueThenSelectsIt)
{
    auto driver = DetectedUp6266();
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(driver->SetVolt(1.2));
    // The code is (1.2 - 0.6) / 0.005 = 120, or 78. It goes to D2 before D3 is touched, so the
    // output never switches to an old value in D2. D3 is read and written back with only bit 7
    // added: 05 becomes 85.
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=8 S A6+ D2+ 78+ P", "line=8 P", "line=8 S A6+ D3+ Sr A7+ r:05 P",
                            "line=8 S A6+ D3+ 85+ P", "line=8 P"));
    EXPECT_DOUBLE_EQ(ChipOn<Up6266Regulator>(8, kUp6266Address).Volts(), 1.2);
}

TEST(Up6266Driver, RequestsOutsideItsCodesAreRefusedWithoutTraffic)
{
    auto driver = DetectedUp6266();
    const std::size_t mark = TraceMark();
    // The codes start at 0.6 V and rise by 5 mV, so eight bits end at 1.875 V. The first two
    // values are 1 mV outside that range, and NaN would pass a check built only on "less" and
    // "greater".
    for (double volts : {1.876, 0.599, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(driver->SetVolt(volts)) << volts;
    }
    EXPECT_THAT(I2CSince(mark), IsEmpty());
}

// A value of the control register, the voltage register it should lead to, and the log text that
// names this choice.
struct InForceCase {
    std::uint8_t control;
    std::uint8_t reg;
    const char* label;

    friend void PrintTo(const InForceCase& test, std::ostream* out)
    {
        *out << "control 0x" << std::hex << unsigned{test.control};
    }
};

class Up6266InForce : public testing::TestWithParam<InForceCase> {};

TEST_P(Up6266InForce, ReadsTheRegisterTheControlRegisterPutsInForce)
{
    auto driver = DetectedUp6266();
    Up6266Regulator& chip = ChipOn<Up6266Regulator>(8, kUp6266Address);
    chip.SetRegister(Up6266Regulator::kControlRegister, GetParam().control);
    // Comes after the control register is set, because the simulated chip stores the voltage in
    // the register then in force.
    chip.SetVolts(1.13);
    const std::size_t mark = TraceMark();
    double volts = 0.0;
    EXPECT_TRUE(driver->GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.13);
    char read[40];
    std::snprintf(read, sizeof read, "line=8 S A6+ %02X+ Sr A7+ r:6A P", GetParam().reg);
    // Only the last transaction is compared, since the driver must read the control register
    // before it knows where to look. 6A is 106, and 0.6 + 106 * 0.005 = 1.13 V.
    EXPECT_EQ(I2CSince(mark).back(), read);
    // The label serves both to find the line and to build the expected text, which ends in the
    // code in decimal.
    EXPECT_THAT(LogLines(GetParam().label), ElementsAre(std::string("(Debug) ") +
                                                        GetParam().label + "106"));
}

// Bit 7 wins over bit 6: C3 has both set and leads to D2. 42 has only bit 6 and leads to D6, and
// 03 has neither and leads to 8B. The low bits play no part in the choice.
INSTANTIATE_TEST_SUITE_P(
    Controls, Up6266InForce,
    testing::Values(InForceCase{0xC3, 0xD2, "CI2CVoltageControluP6266::GetVolt - REG_SVI"},
                    InForceCase{0x42, 0xD6, "CI2CVoltageControluP6266::GetVolt - REG_PVI"},
                    InForceCase{0x03, 0x8B, "CI2CVoltageControluP6266::GetVolt - REG_INI"}));

TEST(Up6266Driver, ListsTwoHundredFiftyFiveCodes)
{
    auto driver = DetectedUp6266();
    std::array<std::uint32_t, CGenericVoltageControl::kMaxVoltageListEntries> list{};
    std::uint32_t count = 0;
    ASSERT_TRUE(driver->GetVoltageList(list.data(), &count));
    EXPECT_EQ(count, 255u);
    // Entry 12 is 0.6 + 12 * 0.005 = 0.66 V but is listed as 659: in floating point the result
    // falls just short of 660 and the fraction is cut. Rounding instead of cutting would change
    // this entry.
    EXPECT_THAT((std::array{list[0], list[12], list[254]}), ElementsAre(600u, 659u, 1870u));
}

}  // namespace
}  // namespace pravik::test
