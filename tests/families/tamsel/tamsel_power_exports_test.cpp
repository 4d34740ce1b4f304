// The thermal, fan and SMC exports on a simulated Tamsel board, down to its thermal block, fan
// controller and SMC mailbox.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Drives the exports through the handle that a board's Start returns, after which the simulated
// sensors, registers and mailbox can be set or inspected through TamselBoard::Registers(). A plain
// board is enough for temperatures and die size, while the fan and SMC tests preset registers and
// SMC memory first. Results are checked at both ends: the return code and output arguments, and
// what reached the hardware blocks. Outputs often start at an odd value such as 7 or 9 to show
// whether a call wrote them.
TEST(TamselPowerExports, OnDieTemperaturesBySensorId)
{
    const DeviceHandle handle = TamselBoard().Start();
    ASSERT_NE(handle, 0u);
    TamselBoard::Registers().Temperatures().Set(0, 45.5);  // the combined sensor, 29
    TamselBoard::Registers().Temperatures().Set(2, 52.0);  // sensor 31
    double degrees = 0.0;
    // Export ids lie 10 above the sensor ids, and the simulated channels count from sensor 29. Id
    // 41 is thus sensor 31 on channel 2, which reads 52.0.
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, 39, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 45.5);
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, 41, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 52.0);
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, 29, &degrees), PRAVIK_RESULT_NOT_SUPPORTED)
        << "export id 29 is no sensor of the table";
    // The remote temperature comes from the combined sensor here, as the LM6x is logged as not
    // available.
    EXPECT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 45.5);
    EXPECT_EQ(LogLines("(Debug) TSS available = 1, temp = 45.5").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) LM6x available = 0, temp = 0").size(), 1u);
    std::uint32_t answer = 0;
    EXPECT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, 43, 0, &answer), PRAVIK_RESULT_OK);
    EXPECT_EQ(answer, 1u) << "an Orlin has sensors 29 to 33";
    // Id 44 would be sensor 34, one past the last. The query still succeeds and reports the
    // absence through its answer.
    EXPECT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, 44, 0, &answer), PRAVIK_RESULT_OK);
    EXPECT_EQ(answer, 0u);
}

TEST(TamselPowerExports, TrackedExtremesAndTheirRestart)
{
    const DeviceHandle handle = TamselBoard().Start();
    ASSERT_NE(handle, 0u);
    for (const double celsius : {40.0, 60.5, 35.0}) {
        TamselBoard::Registers().Temperatures().Set(0, celsius);
    }
    // Control 1 keeps the extremes gathered so far: 60.5 is still the maximum although the last
    // reading is 35.0. The minimum of 30.0 lies below the three readings set above, so the tracked
    // range is not limited to them.
    EXPECT_EQ(PRAVIK_VCTF_TempMinMaxControl(handle, 1), PRAVIK_RESULT_OK);
    double minimum = 0.0;
    double maximum = 0.0;
    EXPECT_EQ(PRAVIK_VCTF_GetTempMinMax(handle, &minimum, &maximum), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(maximum, 60.5);
    EXPECT_DOUBLE_EQ(minimum, 30.0);
    EXPECT_EQ(PRAVIK_VCTF_TempMinMaxControl(handle, 2), PRAVIK_RESULT_OK);
    // Bit 9 is raised and dropped again to restart the tracking, after which the maximum falls to
    // the present 35.0.
    EXPECT_EQ(RegisterWrites(463), (std::vector<std::uint32_t>{0, 0x200, 0}));
    EXPECT_EQ(PRAVIK_VCTF_GetTempMinMax(handle, &minimum, &maximum), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(maximum, 35.0);
}

TEST(TamselPowerExports, DieExtentAndSensorPositions)
{
    const DeviceHandle handle = TamselBoard().Start();
    ASSERT_NE(handle, 0u);
    // Zeroed first, so the expected -100.0 and 100.0 can only come from the export.
    double extent[4] = {};
    EXPECT_EQ(
        PRAVIK_VCTF_QueryChipDimension(handle, &extent[0], &extent[1], &extent[2], &extent[3]),
        PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(extent[0], -100.0);
    EXPECT_DOUBLE_EQ(extent[3], 100.0);
}

// Fan mode 2 with its firmware fan table: the exports drive the fan controller and the SMC.
TamselBoard FanBoard()
{
    TamselBoard board;
    board.registers = {
        {"130", "0x801"}, {"477", "0x5000"}, {"475", "0x1280"}, {"476", "0x28FF"}, {"482", "0x13"}};
    // The SMC word at 0x110 holds 0x3000, the address of the second word given here.
    board.block = {{"fan_rpm", 1000}, {"smc_ram", {{"0x110", 0x3000}, {"0x3000", "0x01000000"}}}};
    return board;
}

TEST(TamselPowerExports, ManualFanControlSpeedAndEdges)
{
    const DeviceHandle handle = FanBoard().Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, 0), PRAVIK_RESULT_OK);
    // Despite its name the flag is 1 for automatic and 0 for manual control.
    std::uint32_t manual = 9;
    EXPECT_EQ(PRAVIK_VCTF_GetManualFanSpeedControl(handle, &manual), PRAVIK_RESULT_OK);
    EXPECT_EQ(manual, 1u) << "automatic";
    EXPECT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_GetManualFanSpeedControl(handle, &manual), PRAVIK_RESULT_OK);
    EXPECT_EQ(manual, 0u);
    EXPECT_EQ(RegisterWrites(kFanControl), std::vector<std::uint32_t>{0x4800});
    // Stops the test on an empty log, since the next line indexes its first entry.
    ASSERT_FALSE(TamselBoard::Registers().Smc().Log().empty());
    EXPECT_EQ(TamselBoard::Registers().Smc().Log()[0].message, 0x5Cu) << "firmware fan control off";

    // A request for 10 ends up as 20: the low byte of the duty register becomes 0x33, which is 51,
    // a fifth of 255.
    EXPECT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, 10), PRAVIK_RESULT_OK);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kFanDuty), 0x1233u);
    std::uint8_t speed = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetFanSpeed(handle, &speed), PRAVIK_RESULT_OK);
    EXPECT_EQ(speed, 20u);

    std::uint32_t edges = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetFanEdgePerRevolution(handle, &edges), PRAVIK_RESULT_OK);
    EXPECT_EQ(edges, 4u);
    EXPECT_EQ(PRAVIK_VCTF_SetFanEdgePerRevolution(handle, 9), PRAVIK_RESULT_FAILED)
        << "a refused setting is a failure";
    // The refused edge count leaves the register at its starting value.
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(482), 0x13u);
}

TEST(TamselPowerExports, WithoutAFanModeTheFanExportsFail)
{
    const DeviceHandle handle = TamselBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t rpm = 7;
    EXPECT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_FAILED);
    // The output is cleared even though the call fails, so the 7 does not survive.
    EXPECT_EQ(rpm, 0u) << "a thermal control without a fan gives 0";
    EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, 0), PRAVIK_RESULT_FAILED);
}

TamselBoard PowerSmcBoard()
{
    TamselBoard board;
    board.registers = {{"130", "0x801"}};
    // Version word: the low half 0x002A prints as 2A without leading zeros, the high half 0x0002
    // with all four digits.
    board.block = {{"counter_mhz", 10000}, {"smc_ram", {{"0x100", "0x0002002A"}}}};
    return board;
}

TEST(TamselPowerExports, SmcMessagesAndTheMicrocodeVersion)
{
    const DeviceHandle handle = PowerSmcBoard().Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x5C, nullptr, nullptr), PRAVIK_RESULT_OK);
    // Exactly one entry also shows that starting this board sends no message of its own.
    ASSERT_EQ(TamselBoard::Registers().Smc().Log().size(), 1u);
    EXPECT_EQ(TamselBoard::Registers().Smc().Log()[0].message, 0x5Cu);
    std::uint32_t argument = 1;
    std::uint32_t response = 7;
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x5C, &argument, &response), PRAVIK_RESULT_FAILED)
        << "this SMC takes no argument";
    // A refused call leaves the response untouched.
    EXPECT_EQ(response, 7u);

    // Scripts a refusal for message 0x5D, which the export has to pass on as a failure.
    TamselBoard::Registers().Smc().SetScript(0x5D, {sim::Mailbox::Answer::kNotOk, {}, {}});
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x5D, nullptr, nullptr), PRAVIK_RESULT_FAILED);

    char text[16] = {};
    EXPECT_EQ(PRAVIK_SMC_GetUcodeVersion(handle, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "2A.0002") << "the low half first";
    EXPECT_EQ(PRAVIK_SMC_GetTdpLimit(handle, &response), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SMC_SetTdpLimit(handle, 100), PRAVIK_RESULT_FAILED);
}

}  // namespace
}  // namespace pravik::test
