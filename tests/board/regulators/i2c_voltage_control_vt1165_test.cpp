// The VT1165 driver on a simulated VT1165: the mode its ADC straps give, the four SVID
// registers, the DAC after the unlock and the override, the read-back of each mode, and
// requests outside the seven-bit codes refused before anything is sent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <ostream>

#include "pravik/board/regulators/i2c_voltage_control_vt1165.h"
#include "pravik/platform/sim/i2c/vt1165_regulator.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Vt1165Regulator;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint8_t kVt1165Address = 0xE0;

std::unique_ptr<CI2CVoltageControlVT1165> DetectedVt1165(const nlohmann::json& options)
{
    BoardSetup board;
    board.lines[8] = {Chip("vt1165", kVt1165Address, options)};
    return DetectedDriver<CI2CVoltageControlVT1165>(board, 8u, kVt1165Address);
}

TEST(Vt1165Driver, ReadsItsModeFromTheADCSettingAtConstruction)
{
    BoardSetup board;
    board.lines[8] = {Chip("vt1165", kVt1165Address, {{"mode", "dac"}})};
    CRegisterTestDevice& device = StartBoard(board);
    // The driver is built by hand here because its constructor sends the reads to be checked, and
    // the mark has to come before them.
    const std::size_t mark = TraceMark();
    CI2CVoltageControlVT1165 dac(device.GetI2CControl(), 8, kVt1165Address);
    EXPECT_EQ(dac.Mode(), CI2CVoltageControlVT1165::kDACMode);
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=8 S E0+ 02+ Sr E1+ r:E0 P", "line=8 S E0+ 03+ Sr E1+ r:00 P",
                            "line=8 S E0+ 04+ Sr E1+ r:04 P", "line=8 S E0+ 05+ Sr E1+ r:00 P",
                            "line=8 S E0+ 06+ Sr E1+ r:00 P"));
    // No chip answers at E2. The failed read is logged and the driver falls back to SVID mode.
    CI2CVoltageControlVT1165 absent(device.GetI2CControl(), 8, 0xE2);
    EXPECT_EQ(absent.Mode(), CI2CVoltageControlVT1165::kSVIDMode);
    EXPECT_THAT(LogLines("REG_ADC"),
                ElementsAre("(Debug) CI2CVoltageControlVT1165::GetVIDCodeType() - Failed to read "
                            "REG_ADC."));
}

TEST(Vt1165Driver, SVIDModeWritesTheCodeToAllFourSVIDRegisters)
{
    auto driver = DetectedVt1165({{"vid", 2}});
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(driver->SetVolt(1.2));
    // The code is (1.2 - 0.45) / 0.0125 = 60, or 3C, the same in all four registers.
    EXPECT_THAT(I2CWritesSince(mark),
                ElementsAre("line=8 S E0+ 15+ 3C+ P", "line=8 S E0+ 16+ 3C+ P",
                            "line=8 S E0+ 17+ 3C+ P", "line=8 S E0+ 18+ 3C+ P"));
    // Four transactions more than the writes: register 19 is read before each of them, the check
    // that the next test makes fail.
    EXPECT_THAT(I2CSince(mark), testing::SizeIs(8));
    EXPECT_DOUBLE_EQ(ChipOn<Vt1165Regulator>(8, kVt1165Address).Volts(), 1.2);
    double volts = 0.0;
    EXPECT_TRUE(driver->GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.2);
}

TEST(Vt1165Driver, WithoutTheReferenceOverrideSVIDModeNeitherSetsNorReadsACode)
{
    auto driver = DetectedVt1165({{"vid", 2}, {"override", false}});
    std::size_t mark = TraceMark();
    EXPECT_FALSE(driver->SetVolt(1.2));
    // Register 19 reads 00, the override is off, and the set ends there without writing to any
    // SVID register.
    EXPECT_THAT(I2CSince(mark), ElementsAre("line=8 S E0+ 19+ Sr E1+ r:00 P"));
    mark = TraceMark();
    double volts = 0.0;
    EXPECT_TRUE(driver->GetVolt(&volts));
    // The voltage comes from register 1C and the VID pins. The SVID registers 15 to 18 are not
    // read, as they are not in force.
    EXPECT_DOUBLE_EQ(volts, 1.1);
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=8 S E0+ 19+ Sr E1+ r:00 P", "line=8 S E0+ 1C+ Sr E1+ r:22 P",
                            "line=8 S E0+ 19+ Sr E1+ r:00 P"));
}

TEST(Vt1165Driver, DACModeUnlocksOverridesAndWritesTheDACCode)
{
    auto driver = DetectedVt1165({{"mode", "dac"}});
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(driver->SetVolt(1.2));
    // The order matters: 55 to 1D unlocks, 01 to 19 turns the override on, and only then does the
    // code go out. BC is the seven-bit code 3C with bit 7 set, written to 18, which in SVID mode
    // is the last of the four code registers.
    EXPECT_THAT(I2CSince(mark), ElementsAre("line=8 S E0+ 1D+ 55+ P", "line=8 S E0+ 19+ 01+ P",
                                            "line=8 S E0+ 18+ BC+ P"));
    EXPECT_DOUBLE_EQ(ChipOn<Vt1165Regulator>(8, kVt1165Address).Volts(), 1.2);
    double volts = 0.0;
    EXPECT_TRUE(driver->GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.2);
}

TEST(Vt1165Driver, TheBoardsDACOffsetIsTakenOffTheRequest)
{
    auto driver = DetectedVt1165({{"mode", "dac"}, {"dac_offset_index", 0}});
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(driver->SetVolt(1.211));
    // BC is the code of 1.2 V, so 1.211 V less the board's offset ends at that level. Contains is
    // used because the unlock and override writes are in the trace as well.
    EXPECT_THAT(I2CWritesSince(mark), testing::Contains("line=8 S E0+ 18+ BC+ P"));
}

// One refused request, with the mode and offset index the simulated chip is given before the
// driver is built.
struct RefusedCase {
    const char* mode;
    std::uint32_t offsetIndex;
    double volts;

    friend void PrintTo(const RefusedCase& test, std::ostream* out)
    {
        *out << test.mode << " mode, offset index " << test.offsetIndex << ", " << test.volts
             << " V";
    }
};

class Vt1165Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Vt1165Refused, ARequestWithoutACodeIsRefusedBeforeAnythingIsSent)
{
    auto driver =
        DetectedVt1165({{"mode", GetParam().mode}, {"dac_offset_index", GetParam().offsetIndex}});
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(driver->SetVolt(GetParam().volts));
    // In DAC mode this means that neither the unlock nor the override is sent, and in SVID mode
    // that register 19 is not even read. A refused request therefore leaves the chip as it was.
    EXPECT_THAT(I2CSince(mark), IsEmpty());
}

// Codes start at 0.45 V, so 0.449 has none. 2.051 V would need (2.051 - 0.45) / 0.0125 = 128.08,
// and seven bits end at 127. With offset index 31 even 1.2 V is refused, a voltage the DAC reaches
// in the tests above.
INSTANTIATE_TEST_SUITE_P(
    Requests, Vt1165Refused,
    testing::Values(RefusedCase{"svid", 7, 0.449}, RefusedCase{"svid", 7, 2.051},
                    RefusedCase{"svid", 7, 2.1},
                    RefusedCase{"svid", 7, std::numeric_limits<double>::quiet_NaN()},
                    RefusedCase{"dac", 7, 0.449}, RefusedCase{"dac", 7, 2.1},
                    RefusedCase{"dac", 31, 1.2}, RefusedCase{"dac", 14, 0.005},
                    RefusedCase{"dac", 7, std::numeric_limits<double>::infinity()}));

TEST(Vt1165Driver, ASVIDRequestBelowTheCodesSaysSo)
{
    auto driver = DetectedVt1165(nlohmann::json::object());
    EXPECT_FALSE(driver->SetVolt(0.449));
    EXPECT_THAT(LogLines("into SVID code."),
                ElementsAre("(Debug) CI2CVoltageControlVT1165::SetSVIDVolt() - Failed to convert "
                            "voltage = 0.449 into SVID code."));
    // Only index 0 is reported: the first failure ends the loop over the SVID registers.
    EXPECT_THAT(LogLines("for SVID index"),
                ElementsAre("(Debug) CI2CVoltageControlVT1165::SetVolt() - Fail to set voltage for "
                            "SVID index = 0"));
}

TEST(Vt1165Driver, ListsOneHundredTwentyEightCodes)
{
    auto driver = DetectedVt1165(nlohmann::json::object());
    std::array<std::uint32_t, CGenericVoltageControl::kMaxVoltageListEntries> list{};
    std::uint32_t count = 0;
    ASSERT_TRUE(driver->GetVoltageList(list.data(), &count));
    EXPECT_EQ(count, 128u);
    // Steps of 12.5 mV from 450, with the fraction cut off: 462.5 is listed as 462, and the last,
    // 450 + 127 * 12.5 = 2037.5, as 2037.
    EXPECT_THAT((std::array{list[0], list[1], list[127]}), ElementsAre(450u, 462u, 2037u));
}

}  // namespace
}  // namespace pravik::test
