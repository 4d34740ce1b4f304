/*
 * Checks the Sorlen thermal control on simulated boards: sensor readings, the sensors each part
 * serves, the fan controller and the sensor locations. A test starts a board with preset
 * registers, fetches the control from the running device, then changes registers behind its back
 * and compares what the control returns or writes. The start has to come first, since both the
 * control and the registers are reached through the running board. Refused readings come back as
 * 0.0 and not as an error, so log lines are checked as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/families/sorlen/sorlen_thermal_control.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

CSorlenThermalControl& Thermal()
{
    // The reference cast throws std::bad_cast if the device holds another kind of thermal control,
    // which gtest reports as a failure.
    return dynamic_cast<CSorlenThermalControl&>(*SorlenBoard::Device().GetThermalControl());
}

DeviceHandle StartThermalBoard(nlohmann::json registers, std::uint16_t deviceId = kJostraId,
                               const nlohmann::json& block = nlohmann::json::object())
{
    SorlenBoard board(deviceId);
    board.registers = std::move(registers);
    board.block = block;
    return board.Start();
}

struct ReadingCase {
    std::uint32_t sensor;
    std::uint32_t reg;
    std::uint32_t value;
    double celsius;
};

// Raw readings of 464 bits 25:16, and the trimmed sensors (offset 0x3FE: -2 counts).
TEST(SorlenThermal, SensorReadingsInHalfDegrees)
{
    // The offset sits above four lower bits: 0x3FE0 >> 4 = 0x3FE, which is -2 as a ten-bit signed
    // number. Sensor 33 at 100 gives (100 - 2) / 2 = 49.0. Sensor 31 at 0x3FF gives (1023 - 2) / 2
    // = 510.5, so its raw value is not sign-extended, while that of sensor 29 is.
    ASSERT_NE(StartThermalBoard({{"459", "0x3FE0"}}), 0u);
    const ReadingCase cases[] = {
        {29, 464, 0x1FFu << 16, 255.5},
        {29, 464, 0x200u << 16, -256.0},
        {30, 464, 0x3FFu << 16, -1.0},
        {29, 464, 0x3FEu << 16, -1.0},
        {33, 543, 100, 49.0},
        {31, 473, 0x3FF, 510.5},
        {34, 544, 0, -1.0},
    };
    for (const ReadingCase& test : cases) {
        SorlenBoard::Registers().PokeIndex(test.reg, test.value);
        EXPECT_DOUBLE_EQ(Thermal().GetThermalSensorReading(test.sensor), test.celsius)
            << test.sensor << " " << std::hex << test.value;
    }
    EXPECT_EQ(LogLines("CSorlenThermalControl::GetThermalSensorReading : raw  = 1ff").size(), 1u);
    EXPECT_EQ(Thermal().GetThermalSensorReading(35), 0.0);
    EXPECT_EQ(LogLines("CSorlenThermalControl::GetThermalSensorReading() - thermal sensor ID = 35 "
                       "not recognized.")
                  .size(),
              1u);
    EXPECT_EQ(Thermal().GetThermalSensorReading(37), 0.0) << "no external sensor";
}

struct QueryCase {
    std::uint16_t deviceId;
    std::vector<std::uint32_t> sensors;
};

class SorlenSensors : public ::testing::TestWithParam<QueryCase> {};

TEST_P(SorlenSensors, ServedByThePart)
{
    ASSERT_NE(StartThermalBoard(nlohmann::json::object(), GetParam().deviceId), 0u);
    std::vector<std::uint32_t> served;
    // The range runs past both ends of the expected lists. A Jostra part does not report sensors
    // 33 and 34 as served, although the reading call above accepts them there.
    for (std::uint32_t sensor = 28; sensor <= 38; ++sensor) {
        if (Thermal().QueryThermalSensor(sensor)) {
            served.push_back(sensor);
        }
    }
    EXPECT_EQ(served, GetParam().sensors);
}

INSTANTIATE_TEST_SUITE_P(Parts, SorlenSensors,
                         ::testing::Values(QueryCase{kJostraId, {29, 30, 31, 32}},
                                           QueryCase{kIlvarId, {29, 30, 31, 32}},
                                           QueryCase{kHemroId, {29, 30, 31}}));

TEST(SorlenThermal, FanOfTheInternalController)
{
    ASSERT_NE(
        StartThermalBoard({{"477", "0x2000"}, {"475", "0xFF00"}}, kJostraId, {{"fan_rpm", 3000}}),
        0u);
    CSorlenThermalControl& thermal = Thermal();
    EXPECT_TRUE(thermal.HasInternalFanController());
    EXPECT_TRUE(thermal.IsFanControlSupported());
    EXPECT_NEAR(thermal.GetRPMs(), 3000.0, 1.0);

    ASSERT_TRUE(thermal.SetFanSpeedSetting(50));
    // Half speed is 0x43 = 67 steps, and the upper byte stays. At that scale 200 per cent would
    // need about 268 steps, more than eight bits hold.
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(475), 0xFF43u);
    EXPECT_EQ(thermal.GetFanSpeedSetting(), 50u);
    ASSERT_TRUE(thermal.SetFanSpeedSetting(100));
    EXPECT_EQ(thermal.GetFanSpeedSetting(), 100u);
    SorlenBoard::Registers().PokeIndex(475, 1);
    EXPECT_EQ(thermal.GetFanSpeedSetting(), 1u);
    // 200 % would wrap the eight duty bits to a slow fan.
    EXPECT_FALSE(thermal.SetFanSpeedSetting(200));
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(475), 1u);

    // Manual mode is mode 1; switching twice writes once; off restores mode 4.
    ASSERT_TRUE(thermal.SetManualRPMControl(true));
    ASSERT_TRUE(thermal.SetManualRPMControl(true));
    // The mode field starts at bit 11: 4 << 11 = 0x2000 before, 1 << 11 = 0x800 for manual.
    EXPECT_EQ(RegisterWrites(477), std::vector<std::uint32_t>{0x800});
    EXPECT_TRUE(thermal.GetManualRPMControl());
    ASSERT_TRUE(thermal.SetManualRPMControl(false));
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(477), 0x2000u);

    SorlenBoard::Registers().Fan().SetRpm(0);
    EXPECT_EQ(thermal.GetRPMs(), 0u);
}

TEST(SorlenThermal, OtherPartsNeedAModeAndATachometer)
{
    ASSERT_NE(StartThermalBoard({{"477", "0x0"}}, kHemroId, {{"fan_rpm", 3000}}), 0u);
    EXPECT_FALSE(Thermal().HasInternalFanController());
    EXPECT_EQ(Thermal().GetRPMs(), 0u);
    double x = 1.0;
    double y = 1.0;
    EXPECT_FALSE(Thermal().GetSensorLocation(34, &x, &y));
    // The refused call clears the output and does not leave the caller's 1.0.
    EXPECT_EQ(x, 0.0);
    ASSERT_TRUE(Thermal().GetSensorLocation(30, &x, &y));
    EXPECT_EQ(x, -50.0);
    EXPECT_EQ(y, -50.0);
}

}  // namespace
}  // namespace pravik::test
