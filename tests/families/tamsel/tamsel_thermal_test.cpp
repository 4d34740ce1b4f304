// The Tamsel thermal control on a simulated Tamsel GPU's thermal block: the on-die sensors and
// their capture, the fan's tachometer and duty, and manual fan mode with the SMC firmware's fan
// control; and the board's EMC2103, its remote diode (sensor 37) and the fan it drives unless
// the internal controller is selected.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "pravik/families/tamsel/tamsel_thermal_control.h"
#include "pravik/frame/pravik_thermal.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/i2c/emc2103_thermal_sensor.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_control_fixture.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kThermalFanTable = 0x3000;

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

struct ThermalChipCase {
    const char* name;
    std::uint16_t deviceId;
    std::uint32_t sensorCount;
    std::uint32_t lastSensor;
};

void PrintTo(const ThermalChipCase& test, std::ostream* out)
{
    *out << test.name;
}

class TamselThermalSensors : public testing::TestWithParam<ThermalChipCase> {};

TEST_P(TamselThermalSensors, EachChipServesItsSensors)
{
    const ThermalChipCase& test = GetParam();
    ASSERT_NE(TamselBoard(test.deviceId).Start(), 0u);
    EXPECT_EQ(Thermal().GetThermalSensorCount(), test.sensorCount);
    for (std::uint32_t sensor = 28; sensor <= 38; ++sensor) {
        EXPECT_EQ(Thermal().QueryThermalSensor(sensor), sensor >= 29 && sensor <= test.lastSensor)
            << "sensor " << sensor;
    }
}

INSTANTIATE_TEST_SUITE_P(Chips, TamselThermalSensors,
                         testing::Values(ThermalChipCase{"Orlin", kOrlinId, 4, 33},
                                         ThermalChipCase{"Pashel", 0x68A0, 3, 32},
                                         ThermalChipCase{"Kettar", kKettarId, 1, 30},
                                         ThermalChipCase{"Vimble", kVimbleId, 1, 30}),
                         [](const testing::TestParamInfo<ThermalChipCase>& param) {
                             return std::string(param.param.name);
                         });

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
    board.block = {{"smc_ram", {{"0x110", kThermalFanTable}, {"0x3000", "0x01000000"}}}};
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

// Export sensor 45 is the control's sensor 37.
constexpr std::uint32_t kBoardSensor = 45;
constexpr std::uint8_t kEmcAddress = 0x5C;
constexpr std::uint32_t kEmcLine = 8;

// An Orlin board with an EMC2103 at 52.625 degrees turning its fan at 2000 RPM on line 8, and
// the internal controller in mode 2 with its own fan at 1000 RPM.
TamselBoard EmcBoard(bool selectInternal)
{
    TamselBoard board;
    board.registers = {{"477", 2 << 11}, {"1513", selectInternal ? 1 : 0}};
    board.block = {{"fan_rpm", 1000}};
    board.i2c = {{"8",
                  {{"chips",
                    {{{"chip", "emc2103_thermal"},
                      {"address", "0x5C"},
                      {"temperature", 52.625},
                      {"fan_rpm", 2000}}}}}}};
    return board;
}

sim::Emc2103ThermalSensor& Emc()
{
    auto* chip =
        TamselBoard::Registers().I2C().ChipAt<sim::Emc2103ThermalSensor>(kEmcLine, kEmcAddress);
    if (chip == nullptr) {
        throw std::logic_error("no EMC2103 on the board");
    }
    return *chip;
}

// The answers of the detection export for device types 2 (the fan follows the on-die
// sensors), 6 (an EMC2103) and 7 (on-die sensors).
std::vector<ExportResult> DeviceTypes(DeviceHandle handle)
{
    return {PRAVIK_VCTF_DetectThermalControlDevice(handle, 2),
            PRAVIK_VCTF_DetectThermalControlDevice(handle, 6),
            PRAVIK_VCTF_DetectThermalControlDevice(handle, 7)};
}

TEST(TamselBoardSensor, TheEMC2103DrivesTheFanWhenTheInternalControllerIsNotSelected)
{
    const DeviceHandle handle = EmcBoard(false).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(DeviceTypes(handle), (std::vector<ExportResult>{PRAVIK_RESULT_FAILED,
                                                              PRAVIK_RESULT_OK, PRAVIK_RESULT_OK}));
    std::uint32_t rpm = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_OK);
    EXPECT_EQ(rpm, 2000u);

    const std::size_t mark = TraceMark();
    ASSERT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, 50), PRAVIK_RESULT_OK);
    EXPECT_EQ(Emc().Register(sim::Emc2103ThermalSensor::kFanSetting), 127);
    std::uint8_t percent = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanSpeed(handle, &percent), PRAVIK_RESULT_OK);
    EXPECT_EQ(percent, 49);

    // Automatic fan: the chip's curve back on, the GPU's fan mode and the firmware untouched.
    std::uint32_t manual = 7;
    ASSERT_EQ(PRAVIK_VCTF_GetManualFanSpeedControl(handle, &manual), PRAVIK_RESULT_OK);
    EXPECT_EQ(manual, 0u) << "the chip starts with its curve off";
    ASSERT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Emc().Register(sim::Emc2103ThermalSensor::kLutConfiguration) & 0x20, 0x20);
    EXPECT_EQ(Emc().Register(sim::Emc2103ThermalSensor::kFanConfiguration1) & 0x80, 0x80);
    ASSERT_EQ(PRAVIK_VCTF_GetManualFanSpeedControl(handle, &manual), PRAVIK_RESULT_OK);
    EXPECT_EQ(manual, 1u);

    std::uint32_t edges = 9;
    EXPECT_EQ(PRAVIK_VCTF_GetFanEdgePerRevolution(handle, &edges), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(edges, 9u);
    EXPECT_EQ(PRAVIK_VCTF_SetFanEdgePerRevolution(handle, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_TempMinMaxControl(handle, 1), PRAVIK_RESULT_FAILED)
        << "the capture goes with the internal controller";
    for (const std::uint32_t reg : {475u, 477u, 482u, 463u}) {
        EXPECT_TRUE(RegisterWrites(reg, mark).empty()) << reg;
    }
    EXPECT_TRUE(TamselBoard::Registers().Smc().Log().empty());
}

TEST(TamselBoardSensor, Bit0Of1513SelectsTheInternalControllerOverTheEMC2103)
{
    const DeviceHandle handle = EmcBoard(true).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(DeviceTypes(handle), (std::vector<ExportResult>{
                                       PRAVIK_RESULT_OK, PRAVIK_RESULT_FAILED, PRAVIK_RESULT_OK}));
    std::uint32_t rpm = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_OK);
    EXPECT_EQ(rpm, 1000u);
    const std::uint8_t chipSetting = Emc().Register(sim::Emc2103ThermalSensor::kFanSetting);
    const std::size_t mark = TraceMark();
    ASSERT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, 100), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(475, mark).size(), 1u);
    EXPECT_EQ(Emc().Register(sim::Emc2103ThermalSensor::kFanSetting), chipSetting);
    std::uint32_t edges = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetFanEdgePerRevolution(handle, &edges), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_TempMinMaxControl(handle, 1), PRAVIK_RESULT_OK);

    double celsius = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, kBoardSensor, &celsius), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(celsius, 52.625) << "the diode is read either way";
}

// The remote reading is the larger of the combined on-die sensor and the board's diode.
TEST(TamselBoardSensor, TheDiodeIsSensor37AndCountsForTheRemoteTemperature)
{
    const DeviceHandle handle = EmcBoard(false).Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t served = 0;
    ASSERT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, kBoardSensor, 0, &served), PRAVIK_RESULT_OK);
    EXPECT_EQ(served, 1u);
    double celsius = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, kBoardSensor, &celsius), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(celsius, 52.625);
    ASSERT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &celsius), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(celsius, 52.625);

    Emc().SetTemperature(-3.5);
    ASSERT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &celsius), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(celsius, 30.0) << "the on-die sensor is warmer";
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, kBoardSensor, &celsius), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(celsius, -3.5);
    EXPECT_EQ(LogLines("LM6x available = 1, temp = -3.5").size(), 1u);
}

TEST(TamselBoardSensor, WithoutAChipThereIsNoSensor37)
{
    const DeviceHandle handle = TamselBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t served = 7;
    ASSERT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, kBoardSensor, 0, &served), PRAVIK_RESULT_OK);
    EXPECT_EQ(served, 0u);
    double celsius = 1.0;
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, kBoardSensor, &celsius),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, 6), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("Detecting EMC2103 on DDC line").size(), 4u) << "lines 8, 9, 6 and 5";
}

// The Tamsel control keeps the interface's answers for what its thermal block lacks.
TEST(TamselThermal, NoSMUConversionsAndAnUnknownSensorFuse)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    const std::size_t mark = TraceMark();
    Thermal().RefreshThermal();
    EXPECT_TRUE(TraceSince(mark, "").empty());
    EXPECT_EQ(Thermal().GetTSSFuseStatus(), 2u);
    try {
        Thermal().ConvertSMUReg(0x180, 1);
        ADD_FAILURE() << "no conversion expected";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ConvertSMUReg() not implemented");
    }
}

}  // namespace
}  // namespace pravik::test
