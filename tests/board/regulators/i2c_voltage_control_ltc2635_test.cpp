// The memory-voltage DAC and potentiometer drivers: the LTC2635's frames over a simulated DAC,
// its detection by the read's status and its refusals; the AD527x over a simulated AD5274,
// never found by its own Detect.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "pravik/board/regulators/i2c_voltage_control_ad527x.h"
#include "pravik/board/regulators/i2c_voltage_control_ltc2635.h"
#include "pravik/platform/sim/i2c/ad5274_potentiometer.h"
#include "pravik/platform/sim/i2c/ltc2635_dac.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

CGraphicsDevice& StartWith(const std::vector<nlohmann::json>& chips)
{
    BoardSetup board;
    board.lines[8] = chips;
    return StartBoard(board);
}

struct CodeCase {
    double volts;
    const char* frame;
    std::uint16_t code;
};

class Ltc2635Code : public testing::TestWithParam<CodeCase> {};

TEST_P(Ltc2635Code, IsTheTruncatedTwelveBitFractionOfTwoAndAHalfVolts)
{
    CGraphicsDevice& device = StartWith({Chip("ltc2635", 0x20)});
    // This driver takes the seven-bit address: 0x10 here is the chip at 0x20, the form the
    // simulator and the trace use.
    CI2CVoltageControlLTC2635 dac(device.GetI2CControl(), 8, 0x10);
    ASSERT_TRUE(dac.Detect());
    const std::size_t mark = TraceMark();
    ASSERT_TRUE(dac.SetVolt(GetParam().volts));
    EXPECT_THAT(I2CSince(mark), ElementsAre(GetParam().frame));
    EXPECT_EQ(ChipOn<sim::Ltc2635Dac>(8, 0x20).Code(), GetParam().code);
    double volts = 0.0;
    ASSERT_TRUE(dac.GetVolt(&volts));
    // The voltage read back is that of the truncated code, not of the request: after a set to 1.0
    // V it is 1638 / 4096 * 2.5, about 0.99976 V.
    EXPECT_DOUBLE_EQ(volts, GetParam().code / 4096.0 * 2.5);
}

// The code is volts / 2.5 * 4096 with the fraction dropped, sent in the upper twelve bits of two
// bytes. For 1.0 V that is 1638.4, so 1638 or 666 hex, sent as 66 60. 2.4995 V gives 4095.18 and
// so the highest code, FFF.
INSTANTIATE_TEST_SUITE_P(Volts, Ltc2635Code,
                         testing::Values(CodeCase{1.25, "line=8 S 20+ 1F+ 80+ 00+ P", 2048},
                                         CodeCase{1.0, "line=8 S 20+ 1F+ 66+ 60+ P", 0x666},
                                         CodeCase{0.0, "line=8 S 20+ 1F+ 00+ 00+ P", 0},
                                         CodeCase{2.4995, "line=8 S 20+ 1F+ FF+ F0+ P", 0xFFF}));

TEST(Ltc2635Driver, RequestsTheDACCannotTakeAreRefusedWithoutTraffic)
{
    CGraphicsDevice& device = StartWith({Chip("ltc2635", 0x22, {{"volts", 1.0}})});
    CI2CVoltageControlLTC2635 dac(device.GetI2CControl(), 8, 0x11);
    const std::size_t before = TraceMark();
    // A voltage the DAC could take is still refused here, because Detect has not yet succeeded.
    EXPECT_FALSE(dac.SetVolt(1.0));
    EXPECT_THAT(I2CSince(before), IsEmpty());
    ASSERT_TRUE(dac.Detect());
    const std::size_t mark = TraceMark();
    // 2.5 V itself is out of range: it would need code 4096, one more than twelve bits hold.
    for (double volts : {2.5, 3.0, -0.001, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(dac.SetVolt(volts)) << volts;
    }
    EXPECT_THAT(I2CSince(mark), IsEmpty());
    // The DAC keeps the code of the 1.0 V it started with.
    EXPECT_EQ(ChipOn<sim::Ltc2635Dac>(8, 0x22).Code(), 1638);
    // One line for each of the four voltages. The refusal before Detect does not log this text.
    EXPECT_EQ(LogLines("outside the DAC").size(), 4u);
}

TEST(Ltc2635Driver, AnAbsentDACIsNotDetectedAndItsReadFails)
{
    CGraphicsDevice& device = StartWith({});
    CI2CVoltageControlLTC2635 dac(device.GetI2CControl(), 8, 0x10);
    EXPECT_FALSE(dac.Detect());
    double volts = 7.0;
    EXPECT_FALSE(dac.GetVolt(&volts));
    // The failed read must not store anything, so the 7.0 survives.
    EXPECT_EQ(volts, 7.0);
    EXPECT_THAT(
        LogLines("CI2CVoltageControlLTC2635M"),
        ElementsAre("(Debug) CI2CVoltageControlLTC2635M::Detect().",
                    "(Debug) CI2CVoltageControlLTC2635M::GetVolt().",
                    "(Error) CI2CVoltageControlLTC2635M::GetVolt() - Failed to enable VErr."));
}

// Even with a potentiometer answering at 0x5C the driver is not found, and a set sends nothing.
TEST(Ad527xDriver, IsNeverFoundAndSendsNothing)
{
    CGraphicsDevice& device = StartWith({Chip("ad5274", 0x5C, {{"wiper", 8}})});
    CI2CVoltageControlAD527x pot(device.GetI2CControl(), 8, 0x2F);
    // Marked before Detect, so the empty trace covers the detection too: it fails without asking
    // the chip.
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(pot.Detect());
    EXPECT_FALSE(pot.SetVolt(200.7));
    EXPECT_THAT(I2CSince(mark), IsEmpty());
    EXPECT_EQ(ChipOn<sim::Ad5274Potentiometer>(8, 0x5C).Wiper(), 8);
}

// A driver found some other way than its Detect.
class FoundAd527x : public CI2CVoltageControlAD527x {
public:
    using CI2CVoltageControlAD527x::CI2CVoltageControlAD527x;
    // Sets the inherited flag directly, since Detect does not set it. With the flag set, SetVolt
    // gets as far as the bus.
    void MarkFound() { m_bDetected = true; }
};

TEST(Ad527xDriver, AFoundDriverMovesTheWiper)
{
    CGraphicsDevice& device = StartWith({Chip("ad5274", 0x5C, {{"wiper", 8}})});
    // The address argument does not choose the chip: 0x2F would be 5E on the wire, yet the frames
    // go to 5C. The read test below passes 0 and also reaches 5C.
    FoundAd527x pot(device.GetI2CControl(), 8, 0x2F);
    pot.MarkFound();
    const std::size_t mark = TraceMark();
    ASSERT_TRUE(pot.SetVolt(200.7));
    // The second frame carries the wiper position in bits 9 to 2. 200.7 is cut to 200, 200 * 4 is
    // 320 hex, and with 0400 added the word is 0720.
    EXPECT_THAT(I2CSince(mark), ElementsAre("line=8 S 5C+ 1C+ 06+ P", "line=8 S 5C+ 07+ 20+ P"));
    EXPECT_EQ(ChipOn<sim::Ad5274Potentiometer>(8, 0x5C).Wiper(), 200);
    double wiper = 0.0;
    ASSERT_TRUE(pot.GetVolt(&wiper));
    // For this driver the "voltage" is the bare wiper position, in both directions.
    EXPECT_EQ(wiper, 200.0);
}

TEST(Ad527xDriver, ReadsTheWiperFromBitsNineToTwoOfItsWord)
{
    // A plain register chip stands in for the potentiometer, so that the test can choose the raw
    // bytes the driver reads.
    CGraphicsDevice& device =
        StartWith({Chip("register_pointer", 0x5C, {{"registers", {{"0x09", "0x20"}}}})});
    CI2CVoltageControlAD527x pot(device.GetI2CControl(), 8, 0);
    const std::size_t mark = TraceMark();
    double wiper = 0.0;
    // Reading works without a successful Detect, unlike setting.
    ASSERT_TRUE(pot.GetVolt(&wiper));
    // The bytes 00 and 20 form the word 0020, and shifting it right by two bits gives 8.
    EXPECT_EQ(wiper, 8.0);
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=8 S 5C+ 08+ 00+ P", "line=8 S 5C+ 08+ Sr 5D+ r:00 r:20 P"));
}

}  // namespace
}  // namespace pravik::test
