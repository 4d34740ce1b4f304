// The current controls of the named sensing chips over simulated chips on line 8: each
// detection and its flag, the formulas, and the readings whose transfers fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "pravik/board/current_sensors/ads1112_current_control.h"
#include "pravik/board/current_sensors/chil8214_current_control.h"
#include "pravik/board/current_sensors/chil8228_current_control.h"
#include "pravik/board/current_sensors/stl6788a_current_control.h"
#include "pravik/board/current_sensors/svi2_current_control.h"
#include "pravik/board/current_sensors/vt1165_current_control.h"
#include "pravik/board/current_sensors/vt1556_current_control.h"
#include "pravik/platform/sim/i2c/ads1112_converter.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A chip at the address of line 8 whose registers hold the bytes.
CGraphicsDevice& StartWithRegisters(std::uint8_t address, const nlohmann::json& registers)
{
    BoardSetup board;
    board.lines[8] = {Chip("register_pointer", address, {{"registers", registers}})};
    return StartBoard(board);
}

TEST(ADS1112CurrentControl, TheCurrentIsInputTwoAfterTwoFreshConversions)
{
    BoardSetup board;
    board.lines[3] = {Chip("ads1112", 0x90, {{"volts", {0.0, 0.5, -32.768, 1.5}}})};
    CGraphicsDevice& device = StartBoard(board);
    CADS1112CurrentControl control(&device, 3);
    EXPECT_TRUE(control.IsSupported());
    EXPECT_TRUE(control.HasCurrentDeviceType1());
    const std::size_t mark = TraceMark();
    // The current is the voltage of input 2 as it stands, sign included, with no scale applied.
    EXPECT_DOUBLE_EQ(control.GetCurrent(0), -32.768);
    // The configuration for input 2, then not ready, ready, not ready, ready.
    EXPECT_THAT(I2CWritesSince(mark), ElementsAre("line=3 S 90+ 41+ P"));
    EXPECT_EQ(I2CSince(mark).size(), 1u + 1 + 4 * 2);
    EXPECT_EQ(control.GetCurrent(1), 0.0);
    // Inputs count from 0: ReadInput1 finds the second entry of volts and ReadInput3 the fourth.
    CADS1112 converter(device.GetI2CControl(), 3);
    EXPECT_DOUBLE_EQ(converter.ReadInput1(), 0.5);
    EXPECT_DOUBLE_EQ(converter.ReadInput3(), 1.5);
}

TEST(ADS1112CurrentControl, AConverterThatNeverFinishesReadsZeroAfterAHundredReads)
{
    BoardSetup board;
    // Input 2 holds 2.0 V, so a result of 0.0 can only come from giving up on the wait.
    board.lines[3] = {
        Chip("ads1112", 0x90, {{"volts", {0.0, 0.0, 2.0, 0.0}}, {"never_ready", true}})};
    CGraphicsDevice& device = StartBoard(board);
    CADS1112CurrentControl control(&device, 3);
    const std::size_t mark = TraceMark();
    EXPECT_EQ(control.GetCurrent(0), 0.0);
    std::size_t reads = 0;
    for (const std::string& transaction : I2CSince(mark)) {
        // 0x91 is the address byte 0x90 with the read bit set, and the plus sign is the
        // acknowledge. The configuration write starts with 90 and is not counted.
        reads += transaction.find("S 91+") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reads, 100u);
}

TEST(ADS1112CurrentControl, ABoardWithoutTheConverterHasNone)
{
    CGraphicsDevice& device = StartWithRegisters(0x60, nlohmann::json::object());
    try {
        CADS1112CurrentControl control(&device, 3);
        FAIL() << "constructed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "ADS1112CurrentControl not available because ADS1112 is not detected");
    }
}

TEST(CHIL8214CurrentControl, ReadsWholeAmperesAndNamesItsFirmware)
{
    CGraphicsDevice& device =
        StartWithRegisters(0x60, {{"0x92", "0x43"}, {"0x8F", "0x2D"}, {"0x1F", "0x2A"}});
    CCHIL8214CurrentControl control(&device);
    EXPECT_TRUE(control.HasCurrentDeviceType3());
    // 0x2D in register 0x8F is 45, at one ampere a count. Source 2 is not served and gives 0.0.
    EXPECT_EQ(control.GetCurrent(0), 45.0);
    EXPECT_EQ(control.GetCurrent(2), 0.0);
    std::array<char, 14> text{};
    control.GetFirmwareVersion(text.data(), static_cast<std::uint32_t>(text.size()));
    EXPECT_STREQ(text.data(), "CHIL8214-03");
    EXPECT_THAT(
        LogLines("CHIL8214 Detected"),
        ElementsAre(
            "(Debug) CCHIL8214CurrentControl::CCHIL8214CurrentControl() - CHIL8214 Detected "));
}

TEST(CHIL8214CurrentControl, AnUnknownRevisionIsUnsupportedAndAnotherIdNoChip)
{
    // 0x42 in place of 0x43 makes detection fail, and 0x29 is no known revision.
    // GetFirmwareVersion still answers on the undetected chip.
    CGraphicsDevice& device = StartWithRegisters(0x60, {{"0x92", "0x42"}, {"0x1F", "0x29"}});
    CCHIL8214CurrentControl control(&device);
    EXPECT_FALSE(control.IsSupported());
    // The expected text has 13 characters, so with its terminator it fills the 14 bytes exactly.
    std::array<char, 14> text{};
    control.GetFirmwareVersion(text.data(), static_cast<std::uint32_t>(text.size()));
    EXPECT_STREQ(text.data(), "Unsupported !");
}

// The two operations that the CHL8214 and L6788A controls add answer 0.0 on a detected chip
// and leave the bus alone.
template <class Control>
void ExpectNoPhaseOrInputCurrent(CGraphicsDevice& device)
{
    Control control(&device);
    // Detection happens in the constructor and uses the bus, so the trace mark is taken after it.
    // A failed ASSERT leaves this helper only, not the test that called it.
    ASSERT_TRUE(control.IsSupported());
    const std::size_t mark = TraceMark();
    for (std::uint32_t source : {0u, 2u}) {
        EXPECT_EQ(control.GetPhaseCurrent(source, 0), 0.0);
        EXPECT_EQ(control.GetPhaseCurrent(source, 3), 0.0);
    }
    EXPECT_EQ(control.GetInputCurrent(), 0.0);
    EXPECT_THAT(I2CSince(mark), IsEmpty());
}

TEST(RegulatorCurrentControls, TheCHIL8214AndSTL6788AGiveNoPhaseOrInputCurrent)
{
    BoardSetup board;
    board.lines[8] = {
        Chip("register_pointer", 0x60, {{"registers", {{"0x92", "0x43"}, {"0x8F", "0x2D"}}}}),
        Chip("register_pointer", 0x80, {{"registers", {{"0xD0", "0x53"}, {"0xD1", "0x80"}}}})};
    CGraphicsDevice& device = StartBoard(board);
    ExpectNoPhaseOrInputCurrent<CCHIL8214CurrentControl>(device);
    ExpectNoPhaseOrInputCurrent<CSTL6788ACurrentControl>(device);
}

// id is register 0x8C, low register 0x5F and high register 0x60. The word of high and low has a
// signed five-bit exponent on top and an unsigned eleven-bit mantissa below.
struct LinearCase {
    std::uint8_t id;
    std::uint8_t high;
    std::uint8_t low;
    double current;
};

class CHIL8228Current : public testing::TestWithParam<LinearCase> {};

TEST_P(CHIL8228Current, IsTheMantissaScaledByTheSignedExponent)
{
    const LinearCase& c = GetParam();
    CGraphicsDevice& device =
        StartWithRegisters(0x60, {{"0x8C", c.id}, {"0x5F", c.low}, {"0x60", c.high}});
    CCHIL8228CurrentControl control(&device);
    EXPECT_EQ(control.HasCurrentDeviceType5(), c.id == 0x0E);
    EXPECT_EQ(control.HasCurrentDeviceType6(), c.id != 0x0E);
    for (std::uint32_t source : {0u, 1u, 2u, 3u}) {
        EXPECT_DOUBLE_EQ(control.GetCurrent(source), c.current) << source;
    }
}

// 0xF810 has exponent 11111, which is -1, and mantissa 16: 16 / 2 is 8 A. 0x0A20 has exponent 1
// and mantissa 0x220, 544, giving 1088 A. 0x87FF has the lowest exponent, -16, and the highest
// mantissa, 2047, which is not taken as -1.
INSTANTIATE_TEST_SUITE_P(Readings, CHIL8228Current,
                         testing::Values(LinearCase{0x0E, 0xF8, 0x10, 8.0},
                                         LinearCase{0x0E, 0x0A, 0x20, 2 * 544.0},
                                         LinearCase{0x03, 0x87, 0xFF, 2047.0 / 65536},
                                         LinearCase{0x04, 0x00, 0x00, 0.0}));

TEST(CHIL8228CurrentControl, AZeroReadingIsAnErrorLine)
{
    // Only the id is set, so both current registers read 0. The zero is still returned, but logged
    // as an error.
    CGraphicsDevice& device = StartWithRegisters(0x60, {{"0x8C", "0x0E"}});
    CCHIL8228CurrentControl control(&device);
    EXPECT_EQ(control.GetCurrent(0), 0.0);
    EXPECT_THAT(LogLines("CCHIL8228CurrentControl::GetCurrent() - current is"),
                ElementsAre("(Error) CCHIL8228CurrentControl::GetCurrent() - current is 0, "
                            "CHIL8228_IOUT_READ is : 0x0"));
}

TEST(STL6788ACurrentControl, IsNSixtyFourthsOfTheSenseCodesFullScale)
{
    CGraphicsDevice& device =
        StartWithRegisters(0x80, {{"0xD0", "0x11"}, {"0xD1", "0x80"}, {"0xD8", "0x60"}});
    CSTL6788ACurrentControl control(&device);
    EXPECT_TRUE(control.HasCurrentDeviceType2());
    // 32 sixty-fourths of the 132 A full scale is 66 A.
    EXPECT_DOUBLE_EQ(control.GetCurrent(0), 132.0 * 32 / 64);
    EXPECT_EQ(LogLines("HexToAmp").size(), 4u);
    EXPECT_EQ(control.GetCurrent(2), 0.0);
}

// raw goes into both 0x1E and 0x1F, so sources 0 and 1 must agree. r4 and r5 together choose the
// full scale in amperes: 24 with both 0, 38 with 0x40 and 0x01. gain multiplies the result.
struct VT1165Case {
    std::uint8_t raw;
    std::uint8_t r4;
    std::uint8_t r5;
    std::uint8_t gain;
    double current;
};

class VT1165Current : public testing::TestWithParam<VT1165Case> {};

TEST_P(VT1165Current, HonoursTheSignBit)
{
    const VT1165Case& c = GetParam();
    CGraphicsDevice& device = StartWithRegisters(0xE0, {{"0x1A", "0x0A"},
                                                        {"0x1E", c.raw},
                                                        {"0x1F", c.raw},
                                                        {"0x04", c.r4},
                                                        {"0x05", c.r5},
                                                        {"0x0E", c.gain}});
    CVT1165CurrentControl control(&device);
    EXPECT_TRUE(control.HasCurrentDeviceType9());
    EXPECT_DOUBLE_EQ(control.GetCurrent(0), c.current);
    EXPECT_DOUBLE_EQ(control.GetCurrent(1), c.current);
    EXPECT_EQ(control.GetCurrent(2), 0.0);
}

// Bit 7 is a sign and the low seven bits a magnitude in 124ths of full scale. 0x85 is -5, about
// -0.97 A; 0x7C is 124, the whole 38 A, and times gain 3 that is 114 A; 0x80 is a negative zero
// and compares equal to 0.0.
INSTANTIATE_TEST_SUITE_P(Readings, VT1165Current,
                         testing::Values(VT1165Case{0x85, 0x00, 0x00, 1, -5 / 124.0 * 24},
                                         VT1165Case{0x7C, 0x40, 0x01, 3, 124 / 124.0 * 38 * 3},
                                         VT1165Case{0x80, 0xC0, 0x01, 2, 0.0}));

// low is register 0x34, high 0x35 and gainCode 0x33; divisor goes to the constructor instead of a
// register.
struct VT1556Case {
    std::uint8_t low;
    std::uint8_t high;
    std::uint8_t gainCode;
    std::uint32_t divisor;
    double current;
};

class VT1556Current : public testing::TestWithParam<VT1556Case> {};

TEST_P(VT1556Current, IsTheTenBitMagnitudeOverTheGainAndDivisor)
{
    const VT1556Case& c = GetParam();
    CGraphicsDevice& device = StartWithRegisters(
        0xE0, {{"0x1A", "0x02"}, {"0x33", c.gainCode}, {"0x34", c.low}, {"0x35", c.high}});
    CVT1556CurrentControl control(&device, c.divisor);
    EXPECT_TRUE(control.HasCurrentDeviceType4());
    EXPECT_NEAR(control.GetCurrent(0), c.current, 1e-9);
}

// The ten bits are two's complement and the sign is dropped: 0x3FF is -1 and counts as 1, 0x200 is
// -512 and counts as 512. Gain code 0 divides by 1, 2 by 2 and 4 by 4. 0x100 at divisor 549 is
// 100000 / 549, about 182 A. Gain code 1 and divisor 0 have no usable quotient and give 0.0.
INSTANTIATE_TEST_SUITE_P(
    Readings, VT1556Current,
    testing::Values(VT1556Case{0x00, 0x01, 0, 549, 256 * 100000.0 / (256 * 549)},
                    VT1556Case{0x00, 0x01, 0, 324, 256 * 100000.0 / (256 * 324)},
                    VT1556Case{0x00, 0x02, 2, 549, 512 * 100000.0 / (256 * 549 * 2)},
                    VT1556Case{0xFF, 0x03, 4, 549, 1 * 100000.0 / (256 * 549 * 4)},
                    VT1556Case{0x10, 0x00, 1, 549, 0.0}, VT1556Case{0x10, 0x00, 0, 0, 0.0}));

TEST(VT1556CurrentControl, TheOtherRegulatorAndAnOverCurrent)
{
    BoardSetup board;
    // 0xE2 is the second regulator, served as source 2. The 1 in its register 0x0D raises the
    // over-current message, and 0x34 holds 128 counts.
    board.lines[8] = {
        Chip("register_pointer", 0xE0, {{"registers", {{"0x1A", "0x02"}}}}),
        Chip("register_pointer", 0xE2, {{"registers", {{"0x0D", "0x01"}, {"0x34", "0x80"}}}})};
    CVT1556CurrentControl control(&StartBoard(board));
    // An over-current is logged but does not suppress the reading: 128 counts at gain 1 and the
    // default divisor of 549 are about 91 A.
    EXPECT_EQ(control.GetCurrent(2), 128 * 100000.0 / (256 * 549));
    EXPECT_THAT(
        LogLines("(Error)"),
        testing::Contains("(Error) CZebDG_I2C_VT1556::ReadCurrent OCP overcurrentbypte[0] = 1"));
    const std::size_t mark = TraceMark();
    // Sources 1 and 3 return before any transfer.
    EXPECT_EQ(control.GetCurrent(1), 0.0);
    EXPECT_EQ(control.GetCurrent(3), 0.0);
    EXPECT_THAT(I2CSince(mark), IsEmpty());
}

TEST(VT1556CurrentControl, AnUndefinedGainIsNoCurrent)
{
    // Register 0x34 holds 16 counts, so the 0.0 comes from gain code 3 and not from an empty
    // reading.
    CGraphicsDevice& device =
        StartWithRegisters(0xE0, {{"0x1A", "0x02"}, {"0x33", "0x03"}, {"0x34", "0x10"}});
    CVT1556CurrentControl control(&device);
    EXPECT_EQ(control.GetCurrent(0), 0.0);
    EXPECT_THAT(
        LogLines("give no current"),
        ElementsAre(
            "(Error) CZebDG_I2C_VT1556::ReadCurrent ADC gain code 3 and sense divisor 549 give no "
            "current"));
}

TEST(RegulatorCurrentControls, AReadThatFailsIsNoCurrent)
{
    // Each chip answers its detection, then the line stops acknowledging.
    BoardSetup board;
    board.lines[8] = {
        Chip("register_pointer", 0x60, {{"registers", {{"0x92", "0x43"}, {"0x8F", "0x10"}}}})};
    CGraphicsDevice& device = StartBoard(board);
    CCHIL8214CurrentControl control(&device);
    ASSERT_TRUE(control.IsSupported());
    // The fault is set after the constructor; any earlier and detection itself would fail.
    // Register 0x8F holds 16 A, so the 0.0 is the failed transfer.
    GpuOn().I2C().Line(8)->GetFaults().nakAddress = true;
    EXPECT_EQ(control.GetCurrent(0), 0.0);
    EXPECT_THAT(
        LogLines("register read failed"),
        ElementsAre("(Error) CCHIL8214CurrentControl::GetCurrent() - a register read failed"));
}

TEST(SVI2CurrentControl, AnswersThroughTheDevicesVoltageControl)
{
    CGraphicsDevice& device = StartWithRegisters(0x60, nlohmann::json::object());
    CSVI2CurrentControl control(&device);
    // Being supported and having type 11 are separate answers: on this board the first is true and
    // the second false.
    EXPECT_TRUE(control.IsSupported());
    EXPECT_FALSE(control.HasCurrentDeviceType11());
    EXPECT_EQ(control.GetCurrent(0), 0.0);
    EXPECT_EQ(control.GetCurrent(1), 0.0);
}

}  // namespace
}  // namespace pravik::test
