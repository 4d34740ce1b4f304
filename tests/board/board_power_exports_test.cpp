// The thermal, fan and current exports over the board's chips: an LM63 remote sensor and fan
// controller and a telemetry regulator on the simulated display I2C lines, reached through the
// I2C thermal and current controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "pravik/board/i2c_current_control.h"
#include "pravik/board/i2c_thermal_control.h"
#include "pravik/frame/pravik.h"
#include "tests/board/board_fixture.h"
#include "tests/support/scripted_power_controls.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;

DeviceHandle StartWithThermalChip(const nlohmann::json& chip)
{
    PowerScript().makeThermal = [](CGraphicsDevice* device) {
        return std::make_unique<CI2CThermalControl>(device);
    };
    BoardSetup board;
    board.lines[3] = {chip};
    StartBoard(board);
    return HandleAt();
}

// 65.375 is a whole number of eighths (523 / 8) and exact in binary, so the reading can be
// compared directly. The two log lines tell the sources apart: TSS is unavailable and reads 0, the
// LM6x supplies the value.
TEST(BoardPowerExports, TheRemoteTemperatureIsTheBoardsSensorWithoutAnOnDieOne)
{
    const DeviceHandle handle =
        StartWithThermalChip(Chip("lm63", 0x98, {{"temperature", 65.375}, {"fan_rpm", 2000}}));
    double degrees = 0.0;
    EXPECT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 65.375);
    EXPECT_THAT(LogLines("(Debug) TSS available"),
                ElementsAre("(Debug) TSS available = 0, temp = 0"));
    EXPECT_THAT(LogLines("(Debug) LM6x available"),
                ElementsAre("(Debug) LM6x available = 1, temp = 65.375"));
    EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, 5), PRAVIK_RESULT_OK) << "an LM63";
    EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, 4), PRAVIK_RESULT_FAILED);
}

TEST(BoardPowerExports, TheFanOfTheSensorChip)
{
    const DeviceHandle handle = StartWithThermalChip(Chip(
        "lm63", 0x98, {{"fan_rpm", 2000}, {"registers", {{"0x4A", "0x2C"}, {"0x4D", "0x20"}}}}));
    std::uint32_t rpm = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_OK);
    EXPECT_EQ(rpm, 2000u);
    const std::size_t mark = TraceMark();
    // Register 0x4D holds 0x20, which makes full scale twice that, 64 steps; 75 percent of it is
    // 48, so 0x30 goes to register 0x4C.
    EXPECT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, 75), PRAVIK_RESULT_OK);
    EXPECT_THAT(I2CWritesSince(mark), testing::Contains(testing::HasSubstr("98+ 4C+ 30+")));
    std::uint8_t speed = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetFanSpeed(handle, &speed), PRAVIK_RESULT_OK);
    EXPECT_EQ(speed, 75u);
    // A second mark keeps the accepted write above out of this check. A refused speed must not
    // reach the wire at all, not even clamped to 100.
    const std::size_t refused = TraceMark();
    EXPECT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, 150), PRAVIK_RESULT_FAILED)
        << "the chip's control refuses more than 100 percent";
    EXPECT_THAT(I2CWritesSince(refused), testing::IsEmpty());
}

TEST(BoardPowerExports, CurrentOfTheTelemetryRegulator)
{
    PowerScript().makeCurrent = [](CGraphicsDevice* device) {
        return std::make_unique<CI2CCurrentControl>(device);
    };
    BoardSetup board;
    // The amps are 100 / 124 * 38 * 2, about 61.29, so the expectation below can reuse the same
    // factors; the control's reading carries a further 1.32 and comes to about 80.90.
    board.lines[3] = {
        Chip("telemetry_regulator", 0xE0,
             {{"amps", 100 * 38 * 2 / 124.0},
              {"registers", {{"0x04", "0x40"}, {"0x05", "0x01"}, {"0x0E", "0x02"}}}})};
    StartBoard(board);
    const DeviceHandle handle = HandleAt();
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 8), PRAVIK_RESULT_OK)
        << "the regulator's telemetry";
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 7), PRAVIK_RESULT_NOT_SUPPORTED);
    double amperes = 0.0;
    EXPECT_EQ(PRAVIK_VCTF_GetCurrent(handle, &amperes, 9), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(amperes, 100 / 124.0 * 38 * 2 * 1.32) << "source 9 reads the core rail";
    char text[PRAVIK_CURRENT_FIRMWARE_TEXT_SIZE] = {};
    // The call succeeds even here, so the text, not the result, tells a caller that there is no
    // version to show.
    EXPECT_EQ(PRAVIK_VCTF_GetFirmwareVersion(handle, text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "Unsupported !");
}

}  // namespace
}  // namespace pravik::test
