// The Gorvale thermal control's sensors over the thermal exports on simulated Gorvale boards:
// the TMON sensors in the clock-generator space, their validity by the TMON fuse and the fuse
// bytes of 0x54 with the overrides a fused part gets, the SMC's sensor 88, and the fan and
// remote temperature of an LM63 on the board's I2C line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik_thermal.h"
#include "pravik/platform/sim/gorvale/gorvale_thermal_blocks.h"
#include "tests/families/gorvale/gv_control_boards.h"
#include "tests/families/gorvale/gv_smc_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kClockGenerator = 0xC0030000;
constexpr std::uint32_t kServed = 0;
constexpr std::uint32_t kValid = 1;

// The export's sensor id of the control's: 29 is 39, 37 is 45, 45 to 88 are 51 to 94.
constexpr std::uint32_t kCombined = 39;
constexpr std::uint32_t kRemote = 45;
constexpr std::uint32_t kSmcSensor = 94;

std::uint32_t ExportId(std::uint32_t controlSensor)
{
    return controlSensor + 6;
}

std::uint32_t Query(DeviceHandle handle, std::uint32_t sensor, std::uint32_t query)
{
    std::uint32_t answer = 2;
    EXPECT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, sensor, query, &answer), PRAVIK_RESULT_OK);
    return answer;
}

struct ReadingCase {
    const char* name;
    std::uint16_t deviceId;
    std::uint32_t sensor;      // the control's id
    std::uint32_t cgRegister;  // where it reads
    std::uint32_t word;        // the register's value
    double degrees;
};

void PrintTo(const ReadingCase& test, std::ostream* out)
{
    *out << test.name;
}

class GorvaleTmonReading : public testing::TestWithParam<ReadingCase> {};

// Bits 23:12 as a 12-bit two's-complement count of 0.25 degrees, the other bits ignored.
TEST_P(GorvaleTmonReading, ReadsTheTwelveBitFieldOfItsRegister)
{
    const ReadingCase& test = GetParam();
    const DeviceHandle handle = StartGorvale(test.deviceId);
    ASSERT_NE(handle, 0u);
    GorvaleSmcSim().Memory().Write(kClockGenerator + test.cgRegister, test.word);
    double degrees = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, ExportId(test.sensor), &degrees),
              PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, test.degrees);
    EXPECT_EQ(LogLines("CGVThermalControl::GetThermalSensorReading : raw_adc  = ").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Sensors, GorvaleTmonReading,
    testing::Values(ReadingCase{"MinusOne", kBorrakId, 47, 0x300, 0x00FFC000, -1.0},
                    ReadingCase{"Hundred", kBorrakId, 47, 0x300, 0xFF190FFF, 100.0},
                    ReadingCase{"Lowest", kOstrelId, 45, 0x380, 0x00800000, -512.0},
                    ReadingCase{"Highest", kZibenId, 63, 0x314, 0x007FF000, 511.75},
                    ReadingCase{"SecondTmon", kBorrakId, 83, 0x334, 0x000B4000, 45.0}),
    [](const testing::TestParamInfo<ReadingCase>& param) { return std::string(param.param.name); });

// Every TMON sensor starts at the board's temperature; one set alone changes alone.
TEST(GorvaleTmon, SensorsStartAtTheBoardTemperature)
{
    const DeviceHandle handle = StartGorvale(kLumetId, {}, {{"tmon_c", 61.25}});
    ASSERT_NE(handle, 0u);
    GorvaleBoard::Registers().Blocks<sim::GorvaleTmonSensors>().Set(0x380, -20.5);
    double degrees = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, ExportId(70), &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 61.25);
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, ExportId(45), &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, -20.5);
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, ExportId(71), &degrees),
              PRAVIK_RESULT_NOT_SUPPORTED)
        << "Lumet has no sensor 71";
}

struct ValidityCase {
    const char* name;
    std::uint16_t deviceId;
    std::uint32_t revisionField;  // 0x4C bits 31:28
    bool fused;                   // efuse bit 87
    std::uint32_t tmonFuses;      // 0x54
    bool tmon0;                   // sensor 47 valid
    bool tmon1;                   // sensor 71 valid
    bool overridden0;             // 0x1C9/0x1D8 written
    bool overridden1;             // 0x1CC/0x1D9 written
};

void PrintTo(const ValidityCase& test, std::ostream* out)
{
    *out << test.name;
}

class GorvaleTmonValidity : public testing::TestWithParam<ValidityCase> {};

// A fuse byte of 1 marks its TMON bad, on a part with the TMON fuse only.
TEST_P(GorvaleTmonValidity, FollowsTheFuseBytesOfTheChipAndRevision)
{
    const ValidityCase& test = GetParam();
    const nlohmann::json registers = {
        {"76", test.revisionField << 28}, {"84", test.tmonFuses}, {"457", 0x800}};
    const nlohmann::json block = {{"efuses", {{"2", test.fused ? "0x00800000" : "0x0"}}}};
    const DeviceHandle handle = StartGorvale(test.deviceId, registers, block);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Query(handle, ExportId(47), kValid), test.tmon0 ? 1u : 0u);
    EXPECT_EQ(Query(handle, ExportId(45), kValid), test.tmon0 ? 1u : 0u);
    EXPECT_EQ(Query(handle, ExportId(71), kValid), test.tmon1 ? 1u : 0u);
    EXPECT_EQ(Query(handle, ExportId(46), kValid), test.tmon1 ? 1u : 0u);
    EXPECT_EQ(Query(handle, kCombined, kValid), test.tmon0 || test.tmon1 ? 1u : 0u);
    EXPECT_EQ(Query(handle, 40, kValid), 0u) << "sensor 30";
    EXPECT_EQ(Query(handle, kSmcSensor, kValid), 0u);
    EXPECT_EQ(RegisterWrites(0x1D8).size(), test.overridden0 ? 1u : 0u);
    EXPECT_EQ(RegisterWrites(0x1D9).size(), test.overridden1 ? 1u : 0u);
    if (test.overridden0) {
        EXPECT_EQ(RegisterWrites(0x1C9), std::vector<std::uint32_t>{0x1});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, GorvaleTmonValidity,
    testing::Values(
        ValidityCase{"BorrakRevision4Tmon0", kBorrakId, 0, true, 0x1, false, true, true, false},
        ValidityCase{"BorrakRevision4Both", kBorrakId, 0, true, 0x101, false, false, true, true},
        ValidityCase{"BorrakRevision6Tmon1", kBorrakId, 1, true, 0x01000000, true, false, false,
                     false},
        ValidityCase{"BorrakUnfused", kBorrakId, 0, false, 0x101, true, true, false, false},
        ValidityCase{"BorrakOtherRevision", kBorrakId, 2, true, 0x01010101, true, true, false,
                     false},
        ValidityCase{"OstrelByte2", kOstrelId, 0, true, 0x00010000, false, true, true, false},
        ValidityCase{"OstrelByte0", kOstrelId, 0, true, 0x1, true, true, false, false},
        ValidityCase{"ZibenByte3", kZibenId, 0, true, 0x01000000, false, true, true, false}),
    [](const testing::TestParamInfo<ValidityCase>& param) {
        return std::string(param.param.name);
    });

struct SmcSensorCase {
    const char* name;
    bool cac;             // 0x190 bit 0
    std::uint32_t valid;  // the status word's bit 0
    bool served;
    double degrees;
};

void PrintTo(const SmcSensorCase& test, std::ostream* out)
{
    *out << test.name;
}

class GorvaleSmcSensor : public testing::TestWithParam<SmcSensorCase> {};

// Sensor 88: the sum of the two thermal status words in thousandths, while CAC is on and the
// SMC marks it valid.
TEST_P(GorvaleSmcSensor, ReadsTheSmcThermalStatus)
{
    const SmcSensorCase& test = GetParam();
    const DeviceHandle handle = StartGorvale(kOstrelId, {{"400", test.cac ? 1 : 0}});
    ASSERT_NE(handle, 0u);
    GorvaleSmcSim().Memory().Write(GorvaleSmcMap::kThermalStatusA + 0x2C, 40000);
    GorvaleSmcSim().Memory().Write(GorvaleSmcMap::kThermalStatusB + 0x20, 2250);
    GorvaleSmcSim().Memory().Write(GorvaleSmcMap::kThermalStatusB + 0x24, test.valid);
    EXPECT_EQ(Query(handle, kSmcSensor, kServed), test.served ? 1u : 0u);
    double degrees = -1;
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, kSmcSensor, &degrees),
              test.served ? PRAVIK_RESULT_OK : PRAVIK_RESULT_NOT_SUPPORTED);
    if (test.served) {
        EXPECT_NEAR(degrees, test.degrees, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(States, GorvaleSmcSensor,
                         testing::Values(SmcSensorCase{"Valid", true, 0x3, true, 42.25},
                                         SmcSensorCase{"NotValid", true, 0x2, false, 0},
                                         SmcSensorCase{"CacOff", false, 0x1, false, 0}),
                         [](const testing::TestParamInfo<SmcSensorCase>& param) {
                             return std::string(param.param.name);
                         });

// An LM63 on line 6 takes the fan and gives the remote temperature; the GPU's fan registers
// stay untouched.
TEST(GorvaleLm63, TheBoardChipDrivesTheFanAndReadsTheRemoteTemperature)
{
    const nlohmann::json lm63 = {
        {"chip", "lm63"}, {"address", "0x98"}, {"temperature", 61.5}, {"fan_rpm", 2700}};
    GorvaleBoard board = BorrakBoard();
    board.i2c = {{"6", {{"chips", nlohmann::json::array({lm63})}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Query(handle, kRemote, kServed), 1u);
    double degrees = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, kRemote, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 61.5);
    std::uint32_t rpm = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_OK);
    EXPECT_NEAR(rpm, 2700, 30);
    ASSERT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, 50), PRAVIK_RESULT_OK);
    std::uint8_t speed = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanSpeed(handle, &speed), PRAVIK_RESULT_OK);
    EXPECT_EQ(speed, 50u);
    EXPECT_TRUE(RegisterWrites(0x1D5).empty()) << "no TSS duty";
    EXPECT_TRUE(RegisterWrites(0x1D7).empty()) << "no TSS mode";
}

// Without a chip on any line the remote sensor is not served.
TEST(GorvaleLm63, ABoardWithoutTheChipHasNoRemoteSensor)
{
    const DeviceHandle handle = StartGorvale(kZibenId);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Query(handle, kRemote, kServed), 0u);
    double degrees = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, kRemote, &degrees), PRAVIK_RESULT_NOT_SUPPORTED);
}

}  // namespace
}  // namespace pravik::test
