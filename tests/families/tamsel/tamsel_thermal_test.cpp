// The Tamsel thermal control on a simulated Tamsel GPU's thermal block: the on-die sensors and
// their capture, the fan's tachometer and duty, and manual fan mode with the SMC firmware's fan
// control.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/families/tamsel/tamsel_thermal_control.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kFanDuty = 475;
constexpr std::uint32_t kFanControl = 477;
constexpr std::uint32_t kFanTable = 0x3000;

CTamselThermalControl& Thermal()
{
    return dynamic_cast<CTamselThermalControl&>(*TamselBoard::Device().GetThermalControl());
}

// The combined reading is sensor 0 of the block, sensors 30 to 34 its sensors 1 to 5.
TEST(TamselThermal, OnDieReadingsAreHalfDegreesInTenBitsTwosComplement)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    struct Reading {
        double celsius;
        const char* raw;
    };
    for (const Reading reading :
         {Reading{2.5, "5"}, Reading{45.5, "5b"}, Reading{-0.5, "3ff"}, Reading{-1.0, "3fe"}}) {
        TamselBoard::Registers().Temperatures().Set(0, reading.celsius);
        EXPECT_DOUBLE_EQ(Thermal().GetThermalSensorReading(29), reading.celsius);
        EXPECT_EQ(
            LogLines(
                std::string("(Warning) CTamselThermalControl::GetThermalSensorReading : raw  = ") +
                reading.raw)
                .size(),
            1u);
    }
}

TEST(TamselThermal, SingleSensorsCarryTheTrimOf459)
{
    TamselBoard board;
    board.registers = {{"459", 0x3F6 << 4}};  // -10 counts
    ASSERT_NE(board.Start(), 0u);
    TamselBoard::Registers().Temperatures().Set(2, 45.0);  // sensor 31, register 473
    EXPECT_DOUBLE_EQ(Thermal().GetThermalSensorReading(31), 45.0);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(473), 0u) << "the reading is no storage";
    EXPECT_EQ(LogLines("CTamselThermalControl::GetThermalSensorReading : raw_adc  = 64").size(),
              1u);
    EXPECT_EQ(LogLines("CTamselThermalControl::GetThermalSensorReading : toffset = 3f6").size(),
              1u);
    EXPECT_DOUBLE_EQ(Thermal().GetThermalSensorReading(34), 30.0) << "the block's other sensors";

    EXPECT_DOUBLE_EQ(Thermal().GetThermalSensorReading(35), 0.0);
    EXPECT_EQ(LogLines("(Error) CTamselThermalControl::GetThermalSensorReading() - thermal sensor "
                       "ID = 35 not recognized.")
                  .size(),
              1u);
    EXPECT_DOUBLE_EQ(Thermal().GetThermalSensorReading(37), 0.0) << "no external sensor";
}

struct ChipCase {
    const char* name;
    std::uint16_t deviceId;
    std::uint32_t sensorCount;
    std::uint32_t lastSensor;
};

void PrintTo(const ChipCase& test, std::ostream* out)
{
    *out << test.name;
}

class TamselThermalSensors : public testing::TestWithParam<ChipCase> {};

TEST_P(TamselThermalSensors, EachChipServesItsSensors)
{
    const ChipCase& test = GetParam();
    ASSERT_NE(TamselBoard(test.deviceId).Start(), 0u);
    EXPECT_EQ(Thermal().GetThermalSensorCount(), test.sensorCount);
    for (std::uint32_t sensor = 28; sensor <= 38; ++sensor) {
        EXPECT_EQ(Thermal().QueryThermalSensor(sensor), sensor >= 29 && sensor <= test.lastSensor)
            << "sensor " << sensor;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chips, TamselThermalSensors,
    testing::Values(ChipCase{"Orlin", kOrlinId, 4, 33}, ChipCase{"Pashel", 0x68A0, 3, 32},
                    ChipCase{"Kettar", kKettarId, 1, 30}, ChipCase{"Vimble", kVimbleId, 1, 30}),
    [](const testing::TestParamInfo<ChipCase>& param) { return std::string(param.param.name); });

TEST(TamselThermal, TheCaptureKeepsTheExtremesUntilItIsRestarted)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    ASSERT_TRUE(Thermal().IsTempMinMaxSupported());
    for (const double celsius : {40.0, 60.5, 35.0}) {
        TamselBoard::Registers().Temperatures().Set(0, celsius);
    }
    EXPECT_DOUBLE_EQ(Thermal().GetTempMax(), 60.5);
    EXPECT_DOUBLE_EQ(Thermal().GetTempMin(), 30.0) << "the temperature at start";
    Thermal().TempMinMaxControl();
    EXPECT_EQ(RegisterWrites(463), (std::vector<std::uint32_t>{0, 0x200, 0}));
    EXPECT_DOUBLE_EQ(Thermal().GetTempMax(), 35.0);
    EXPECT_DOUBLE_EQ(Thermal().GetTempMin(), 35.0);
}

TEST(TamselThermal, RpmFromTheTachometerPeriodInXclkCycles)
{
    TamselBoard board;
    board.registers = {{"408", 1 << 9}, {"477", 2 << 11}};  // XCLK the reference clock / 4
    board.block = {{"xclk_mhz", 25}, {"fan_rpm", 1000}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(Thermal().GetXCLK(), 2500u);
    ASSERT_TRUE(Thermal().IsFanControlSupported());
    EXPECT_EQ(TamselBoard::Device().MMRegRead32(483), 1500000u);
    EXPECT_EQ(Thermal().GetRPMs(), 1000u);
    EXPECT_EQ(LogLines("CTamselThermalControl() - CG core clock (XCLK) = 2500").size(), 1u);

    TamselBoard::Registers().Fan().SetRpm(0);
    EXPECT_EQ(Thermal().GetRPMs(), 0u) << "a stopped fan";
}

TEST(TamselThermal, WithoutAFanModeThereIsNoFanControl)
{
    TamselBoard board;
    board.block = {{"fan_rpm", 1000}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_FALSE(Thermal().IsFanControlSupported());
    EXPECT_EQ(Thermal().GetRPMs(), 0u);
}

TEST(TamselThermal, DutyInPercentOfTheFullScaleRoundedUp)
{
    TamselBoard board;
    board.registers = {{"475", 0x1280}, {"476", 0x28FF}};  // duty 128, full 255, floor 40
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(Thermal().GetFanSpeedSetting(), 51u);

    EXPECT_TRUE(Thermal().SetFanSpeedSetting(10));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kFanDuty), 0x1233u) << "25 raised to 0.2 of 255";
    EXPECT_TRUE(Thermal().SetFanSpeedSetting(200));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kFanDuty), 0x12FFu) << "above 100 percent is full";
    EXPECT_EQ(Thermal().GetFanSpeedSetting(), 100u);
}

TEST(TamselThermal, EdgesPerRevolutionOneToEight)
{
    TamselBoard board;
    board.registers = {{"482", "0x13"}};
    ASSERT_NE(board.Start(), 0u);
    std::uint32_t edges = 0;
    EXPECT_TRUE(Thermal().GetFanEdgePerRevolution(&edges));
    EXPECT_EQ(edges, 4u);
    EXPECT_TRUE(Thermal().SetFanEdgePerRevolution(8));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(482), 0x17u);
    EXPECT_FALSE(Thermal().SetFanEdgePerRevolution(0));
    EXPECT_FALSE(Thermal().SetFanEdgePerRevolution(9));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(482), 0x17u);
}

// A running SMC whose firmware header names a fan table.
TamselBoard FirmwareFanBoard()
{
    TamselBoard board;
    board.registers = {{"130", "0x801"}, {"477", "0x5000"}};  // fan mode 2 and bit 14
    board.block = {{"smc_ram", {{"0x110", kFanTable}, {"0x3000", "0x01000000"}}}};
    return board;
}

TEST(TamselThermal, ManualModeSwitchesTheFirmwareOffAndRestoresTheSavedMode)
{
    ASSERT_NE(FirmwareFanBoard().Start(), 0u);
    ASSERT_TRUE(Thermal().IsFirmwareFanControlSupported());
    EXPECT_TRUE(Thermal().SetManualRPMControl(true));
    EXPECT_TRUE(Thermal().SetManualRPMControl(true));
    EXPECT_TRUE(Thermal().GetManualRPMControl());
    EXPECT_EQ(RegisterWrites(kFanControl), std::vector<std::uint32_t>{0x4800});
    EXPECT_TRUE(Thermal().SetManualRPMControl(false));
    EXPECT_EQ(RegisterWrites(kFanControl), (std::vector<std::uint32_t>{0x4800, 0x5000}));
    EXPECT_FALSE(Thermal().GetManualRPMControl());

    const auto& log = TamselBoard::Registers().Smc().Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].message, 0x5Cu);
    EXPECT_EQ(log[1].message, 0x5Bu);
    EXPECT_EQ(
        LogLines("CTamselThermalControl()::SetManualRPMControl() - disabling firmware fan control")
            .size(),
        1u);
}

TEST(TamselThermal, AFirmwareThatRefusesStillGetsTheModeChanged)
{
    ASSERT_NE(FirmwareFanBoard().Start(), 0u);
    TamselBoard::Registers().Smc().SetScript(0x5C, {sim::Mailbox::Answer::kNotOk, {}, {}});
    EXPECT_TRUE(Thermal().SetManualRPMControl(true));
    EXPECT_EQ(LogLines("CTamselThermalControl()::SetManualRPMControl() - disabling firmware fan "
                       "control failed")
                  .size(),
              1u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kFanControl), 0x4800u);
}

TEST(TamselThermal, WithoutAFanTableTheFirmwareIsLeftAlone)
{
    TamselBoard board;
    board.registers = {{"130", "0x801"}, {"477", "0x5000"}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_FALSE(Thermal().IsFirmwareFanControlSupported());
    EXPECT_TRUE(Thermal().SetManualRPMControl(true));
    EXPECT_TRUE(TamselBoard::Registers().Smc().Log().empty());
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kFanControl), 0x4800u);
}

TEST(TamselThermal, SensorPositionsOnTheDie)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    ASSERT_TRUE(Thermal().QueryChipDimension());
    double values[4] = {};
    EXPECT_TRUE(Thermal().GetChipDimension(&values[0], &values[1], &values[2], &values[3]));
    EXPECT_EQ((std::vector<double>(values, values + 4)),
              (std::vector<double>{-100, -100, 100, 100}));
    double x = 1;
    double y = 1;
    EXPECT_TRUE(Thermal().GetSensorLocation(31, &x, &y));
    EXPECT_DOUBLE_EQ(x, -50);
    EXPECT_DOUBLE_EQ(y, 50);
    EXPECT_FALSE(Thermal().GetSensorLocation(34, &x, &y)) << "sensor 34 has no position";
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 0);
}

}  // namespace
}  // namespace pravik::test
