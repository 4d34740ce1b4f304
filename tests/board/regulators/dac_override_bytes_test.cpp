// The bytes that one voltage set and one read of the VT1165 and VT1556M drivers put on the
// simulated line: each register read is the address, the register, the read address and the
// bytes read, each write the address, the register and the value. The VT1165's SVID set reads
// the override bit again before each of its four registers, and the VT1556M's read enables the
// error voltage and reads it besides the nominal voltage and the setpoint.
#include <gtest/gtest.h>

#include <memory>

#include "pravik/board/regulators/i2c_voltage_control_vt1165.h"
#include "pravik/board/regulators/i2c_voltage_control_vt1556m.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

struct BytesCase {
    const char* name;
    const char* chip;
    nlohmann::json options;
    bool set;
    std::size_t bytes;
};

class DacOverrideBytes : public testing::TestWithParam<BytesCase> {};

std::unique_ptr<CGenericVoltageControl> DacOverrideDriver(const BytesCase& test,
                                                          std::uint8_t address)
{
    BoardSetup board;
    board.lines[8] = {Chip(test.chip, address, test.options)};
    if (std::string(test.chip) == "vt1165") {
        return DetectedDriver<CI2CVoltageControlVT1165>(board, 8u, address);
    }
    return DetectedDriver<CI2CVoltageControlVT1556M>(board, 8u, address);
}

TEST_P(DacOverrideBytes, OneCallPutsItsBytesOnTheLine)
{
    const BytesCase& test = GetParam();
    std::unique_ptr<CGenericVoltageControl> driver = DacOverrideDriver(test, 0xE0);
    const std::size_t mark = TraceMark();
    double volts = 0.0;
    ASSERT_TRUE(test.set ? driver->SetVolt(1.2) : driver->GetVolt(&volts));
    EXPECT_EQ(I2CBytes(I2CSince(mark)), test.bytes);
}

// VT1165 SVID set: four times the override read (4) and an SVID write (3); its read: the
// override and the VID inputs, the override again and the SVID register (4 each). DAC set:
// unlock, override and code (3 each); its read: the DAC register. VT1556M set: the setpoint
// (4), then the half step, the code, the unlock and the override (3 each); its read: the
// error-voltage enable (3), the nominal and the error voltage (5 each), the setpoint (4).
INSTANTIATE_TEST_SUITE_P(
    Calls, DacOverrideBytes,
    testing::Values(BytesCase{"VT1165SVIDSet", "vt1165", {{"mode", "svid"}}, true, 28},
                    BytesCase{"VT1165SVIDRead", "vt1165", {{"mode", "svid"}}, false, 16},
                    BytesCase{"VT1165DACSet", "vt1165", {{"mode", "dac"}}, true, 9},
                    BytesCase{"VT1165DACRead", "vt1165", {{"mode", "dac"}}, false, 4},
                    BytesCase{"VT1556MSet", "vt1556m", {{"setpoint", 7}}, true, 16},
                    BytesCase{"VT1556MRead", "vt1556m", {{"setpoint", 7}}, false, 17}),
    [](const testing::TestParamInfo<BytesCase>& call) { return call.param.name; });

}  // namespace
}  // namespace pravik::test
