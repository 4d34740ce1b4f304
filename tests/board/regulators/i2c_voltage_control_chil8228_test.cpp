// The CHL8228 driver on a simulated CHL8228: the VID written to the four registers of its
// output, the bounds, the VID read-back and the LINEAR11 telemetry, its list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>

#include "pravik/board/regulators/i2c_voltage_control_chil8228.h"
#include "pravik/platform/sim/i2c/chl8228_regulator.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Chl8228Regulator;
using testing::ElementsAre;
using testing::IsEmpty;

// The address byte with its read/write bit clear, as the trace prints it: 60 opens a write, and 61
// the read after a repeated start.
constexpr std::uint8_t kChil8228Address = 0x60;

std::unique_ptr<CI2CVoltageControlCHIL8228> DetectedChil8228(
    std::uint8_t output, const nlohmann::json& options = nlohmann::json::object())
{
    BoardSetup board;
    board.lines[8] = {Chip("chl8228", kChil8228Address, options)};
    return DetectedDriver<CI2CVoltageControlCHIL8228>(board, 8u, kChil8228Address, output);
}

struct Chil8228SetCase {
    std::uint8_t output;
    double volts;
    // The complete traffic expected from one SetVolt, in order. A plus marks a byte the chip
    // acknowledged, S the start and P the stop.
    std::vector<std::string> writes;

    friend void PrintTo(const Chil8228SetCase& test, std::ostream* out)
    {
        *out << "output " << unsigned{test.output} << ", " << test.volts << " V";
    }
};

class Chl8228Set : public testing::TestWithParam<Chil8228SetCase> {};

TEST_P(Chl8228Set, TheCodeGoesToTheFourRegistersOfTheOutput)
{
    auto driver = DetectedChil8228(GetParam().output);
    // Marked after detection, so that the traffic of Detect does not count as part of the set.
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(driver->SetVolt(GetParam().volts));
    // Compares the whole trace, so an extra read or a changed register order fails as surely as a
    // wrong code.
    EXPECT_EQ(I2CSince(mark), GetParam().writes);
    EXPECT_DOUBLE_EQ(ChipOn<Chl8228Regulator>(8, kChil8228Address).Volts(GetParam().output),
                     GetParam().volts);
}

// The code counts steps of 6.25 mV from 0.30625 V: 1.2 V is (1.2 - 0.30625) / 0.00625 = 143, or
// 8F. The other two cases are the ends of the range, 1.9 V at FF and 0.3125 V at 01.
INSTANTIATE_TEST_SUITE_P(
    Outputs, Chl8228Set,
    testing::Values(Chil8228SetCase{1,
                                    1.2,
                                    {"line=8 S 60+ C6+ 8F+ P", "line=8 S 60+ C7+ 8F+ P",
                                     "line=8 S 60+ C8+ 8F+ P", "line=8 S 60+ C9+ 8F+ P"}},
                    Chil8228SetCase{2,
                                    1.9,
                                    {"line=8 S 60+ CA+ FF+ P", "line=8 S 60+ CB+ FF+ P",
                                     "line=8 S 60+ CC+ FF+ P", "line=8 S 60+ CD+ FF+ P"}},
                    Chil8228SetCase{1,
                                    0.3125,
                                    {"line=8 S 60+ C6+ 01+ P", "line=8 S 60+ C7+ 01+ P",
                                     "line=8 S 60+ C8+ 01+ P", "line=8 S 60+ C9+ 01+ P"}}));

TEST(Chl8228Driver, RequestsOutsideTheCodesAreRefusedWithoutTraffic)
{
    auto driver = DetectedChil8228(1);
    const std::size_t mark = TraceMark();
    // The first two values lie 0.1 mV outside the ends. NaN needs its own case because every
    // ordering comparison with it is false, so a test for "too low or too high" alone would let it
    // through.
    for (double volts : {1.9001, 0.3124, -1.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(driver->SetVolt(volts)) << volts;
    }
    EXPECT_THAT(I2CSince(mark), IsEmpty());
    // The output still stands at the voltage it had before the refused requests.
    EXPECT_DOUBLE_EQ(ChipOn<Chl8228Regulator>(8, kChil8228Address).Volts(1), 1.0);
}

TEST(Chl8228Driver, AFailedWriteEndsTheSequence)
{
    auto driver = DetectedChil8228(1);
    // Bytes are counted from zero after the address, so 1 is the data byte: the register number C6
    // is acknowledged and the code 8F is not.
    GpuOn().I2C().Line(8)->GetFaults().nakByte = 1;
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(driver->SetVolt(1.2));
    // C7, C8 and C9 must not follow once the write to C6 has failed.
    EXPECT_THAT(I2CSince(mark), ElementsAre("line=8 S 60+ C6+ 8F- P"));
}

TEST(Chl8228Driver, ReadsTheVIDWhileValidElseTheTelemetry)
{
    auto valid = DetectedChil8228(2, {{"volts_2", 1.2}});
    double volts = 0.0;
    std::size_t mark = TraceMark();
    EXPECT_TRUE(valid->GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.2);
    // Register CE is asked first. As it reads 01, the code comes from 41, and 8F is 1.2 V on the
    // same scale that SetVolt uses.
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=8 S 60+ CE+ Sr 61+ r:01 P", "line=8 S 60+ 41+ Sr 61+ r:8F P"));

    ChipOn<Chl8228Regulator>(8, kChil8228Address)
        .SetRegister(Chl8228Regulator::kVidValidRegister, 0);
    // A voltage between two VID codes: only the telemetry can return it exactly, so the check
    // below cannot pass on a stale code.
    ChipOn<Chl8228Regulator>(8, kChil8228Address).SetVolts(2, 1.19921875);
    mark = TraceMark();
    EXPECT_TRUE(valid->GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.19921875);
    // With CE at 00 the word comes from 5E (high byte) and 5D (low byte), giving BA66. Its top
    // five bits, 10111, are the signed exponent -9, and the lower eleven are 266 hex, or 614. The
    // voltage is 614 / 512 = 1.19921875.
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=8 S 60+ CE+ Sr 61+ r:00 P", "line=8 S 60+ 5E+ Sr 61+ r:BA P",
                            "line=8 S 60+ 5D+ Sr 61+ r:66 P"));
}

TEST(Chl8228Driver, AFailedVIDReadGivesNoVoltage)
{
    auto driver = DetectedChil8228(1);
    // Zero refuses the first byte after the address, the register number, so the read fails before
    // it yields data.
    GpuOn().I2C().Line(8)->GetFaults().nakByte = 0;
    double volts = 5.0;
    EXPECT_FALSE(driver->GetTelemetryVolt(&volts));
    // A failed telemetry read leaves the caller's variable as it was. The 5.0 is there to show
    // that nothing was stored.
    EXPECT_EQ(volts, 5.0);
    EXPECT_THAT(LogLines("Failed to read from device."),
                ElementsAre("(Debug) CI2CVoltageControlCHIL8228:GetVolt() - Failed to read from "
                            "device."));
}

TEST(Chl8228Driver, ListsTwoHundredFiftyFiveCodes)
{
    auto driver = DetectedChil8228(1);
    std::array<std::uint32_t, CGenericVoltageControl::kMaxVoltageListEntries> list{};
    std::uint32_t count = 0;
    ASSERT_TRUE(driver->GetVoltageList(list.data(), &count));
    EXPECT_EQ(count, 255u);
    // Entries are whole millivolts with the fraction cut off: code 1 is 312.5 mV and is listed as
    // 312, code 2 is 318.75 and is listed as 318. Code 0 has no entry, so entry 254 belongs to
    // code 255.
    EXPECT_THAT((std::array{list[0], list[1], list[2], list[254]}),
                ElementsAre(312u, 318u, 325u, 1900u));
}

}  // namespace
}  // namespace pravik::test
