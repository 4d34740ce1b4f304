// The VT1556M driver on a simulated VT1556M: the DAC code and half step over the setpoint,
// the unlock and the override, each write followed by a FreeBus, the read-back, and requests
// the DAC cannot give refused before anything is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "pravik/board/regulators/i2c_voltage_control_vt1556m.h"
#include "pravik/platform/sim/i2c/vt1556m_regulator.h"
#include "tests/board/board_fixture.h"

namespace pravik::test {
namespace {

using sim::Vt1556mRegulator;
using testing::ElementsAre;
using testing::IsEmpty;

// This is the address byte with the read/write bit clear, so reads show up as E3 in the expected
// traces.
constexpr std::uint8_t kVt1556mAddress = 0xE2;

std::unique_ptr<CI2CVoltageControlVT1556M> DetectedVt1556m(std::uint32_t setpoint)
{
    BoardSetup board;
    board.lines[8] = {Chip("vt1556m", kVt1556mAddress, {{"setpoint", setpoint}})};
    return DetectedDriver<CI2CVoltageControlVT1556M>(board, 8u, kVt1556mAddress);
}

TEST(Vt1556mDriver, SetsTheDACHalfStepAndCodeThenUnlocksAndOverrides)
{
    auto driver = DetectedVt1556m(7);
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(driver->SetVolt(1.005));
    // The setpoint in register 02 is read first because the code depends on it. At setpoint 7 the
    // DAC starts at 0.25 V, so 1.005 V is 0.25 plus 75 steps of 0.01 (4B) plus the half step of
    // 0.005 (80 in register 20). The writes to 1D and 19 come after both values are in place.
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=8 S E2+ 02+ Sr E3+ r:07 P", "line=8 S E2+ 20+ 80+ P", "line=8 P",
                            "line=8 S E2+ 18+ 4B+ P", "line=8 P", "line=8 S E2+ 1D+ 55+ P",
                            "line=8 P", "line=8 S E2+ 19+ 01+ P", "line=8 P"));
    EXPECT_DOUBLE_EQ(ChipOn<Vt1556mRegulator>(8, kVt1556mAddress).Volts(), 1.005);
}

TEST(Vt1556mDriver, ReadsTheNominalVoltageOverTheSetpoint)
{
    auto driver = DetectedVt1556m(6);
    // The voltage is set on the chip itself, so the read-back is checked without relying on
    // SetVolt.
    ChipOn<Vt1556mRegulator>(8, kVt1556mAddress).SetVolts(1.63);
    const std::size_t mark = TraceMark();
    double volts = 0.0;
    EXPECT_TRUE(driver->GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.63);
    // The half step and code 4B are those of 1.005 V at setpoint 7; setpoint 6 adds 0.625 V, which
    // gives 1.63.
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=8 S E2+ 87+ 08+ P", "line=8 P",
                            "line=8 S E2+ 1C+ Sr E3+ r:80 r:4B P",
                            "line=8 S E2+ 36+ Sr E3+ r:00 r:00 P",
                            "line=8 S E2+ 02+ Sr E3+ r:06 P"));
}

struct RefusedCase {
    std::uint32_t setpoint;
    double volts;

    // GoogleTest finds this by argument-dependent lookup and names the failing case in volts
    // instead of dumping its bytes.
    friend void PrintTo(const RefusedCase& test, std::ostream* out)
    {
        *out << "setpoint " << test.setpoint << ", " << test.volts << " V";
    }
};

class Vt1556mRefused : public testing::TestWithParam<RefusedCase> {};

// Only the setpoint is read: the DAC gives 0.25 V to 2.805 V over it.
TEST_P(Vt1556mRefused, NothingIsWrittenForARequestTheDACCannotGive)
{
    auto driver = DetectedVt1556m(GetParam().setpoint);
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(driver->SetVolt(GetParam().volts));
    EXPECT_THAT(I2CWritesSince(mark), IsEmpty());
    // The output still stands at the 1.0 V it had before the request.
    EXPECT_DOUBLE_EQ(ChipOn<Vt1556mRegulator>(8, kVt1556mAddress).Volts(), 1.0);
}

// At setpoint 7, 0.2489 falls just under the lower limit and 2.82 just over the upper one. NaN
// compares false with both limits, so a check that only looks for "too low" or "too high" would
// let it through.
INSTANTIATE_TEST_SUITE_P(Requests, Vt1556mRefused,
                         testing::Values(RefusedCase{0, 4.374}, RefusedCase{7, 0.1},
                                         RefusedCase{7, 0.2489}, RefusedCase{7, 2.82},
                                         RefusedCase{7, std::numeric_limits<double>::quiet_NaN()}));

}  // namespace
}  // namespace pravik::test
