// The Glent and Hobrin thermal controls through the thermal and TCC exports on a simulated APU:
// the TCEN sensors of the host bridge's TCC window and their power-down disable, the GNB
// temperature, the information items, and the fan operations an APU has none of.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "pravik/families/glent/glent_thermal_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/frame/pravik_thermal.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/hex_key.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kGnbTemperature = 0x19E;
constexpr std::uint32_t kGnbLimits = 0x1B8;
constexpr std::uint32_t kTconConfig0 = 0x380;
constexpr std::uint32_t kRangeBit = 1u << 7;
constexpr std::uint32_t kCodeValid = 1u << 11;

// The board with the TCC window's parameters and the GNB registers.
DeviceHandle StartThermalBoard(std::uint16_t deviceId, const nlohmann::json& tcc,
                               std::uint32_t gnbTemperature = 0, std::uint32_t gnbLimits = 0)
{
    GlentBoard board = GlentApuBoard(deviceId, {{"tcc", tcc}});
    board.registers = {{std::to_string(kGnbTemperature), gnbTemperature},
                       {std::to_string(kGnbLimits), gnbLimits}};
    return board.Start();
}

sim::TccWindow& Tcc()
{
    return HostBridge().Tcc();
}

CGlentThermalControl& ThermalControl()
{
    return dynamic_cast<CGlentThermalControl&>(*GlentBoard::Device().GetThermalControl());
}

struct TcenCase {
    std::uint32_t word;
    std::uint32_t config;
    double degrees;
};

class GLThermalTcen : public ::testing::TestWithParam<TcenCase> {};

// A valid code converts by the range bit of TCON_CONFIG0; a code without its valid bit reads 0.
TEST_P(GLThermalTcen, ReadingConvertsTheCodeByTheRangeBit)
{
    const TcenCase& c = GetParam();
    const DeviceHandle handle = StartThermalBoard(
        kGlentId, {{"words", {{"0x3", c.word}, {HexKey(kTconConfig0), c.config}}}});
    ASSERT_NE(handle, 0u);
    double degrees = -1.0;
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, 3, &degrees), PRAVIK_RESULT_OK);
    EXPECT_NEAR(degrees, c.degrees, 1e-9);
    EXPECT_THAT(LogLines("TCEN reading : Temperature Data Valid = 0"),
                SizeIs((c.word & kCodeValid) != 0 ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, GLThermalTcen,
    ::testing::Values(TcenCase{kCodeValid | 680, kRangeBit, 36.0},
                      TcenCase{kCodeValid | 680, 0, 33.106},
                      TcenCase{kCodeValid | 0x7FF, kRangeBit, 0x7FF * 0.125 - 49.0},
                      TcenCase{kCodeValid, 0, -25.0}, TcenCase{680, kRangeBit, 0.0}));

// The first reading sets bit 1 of TCON_CONFIG0 and keeps its value; restoring writes it back
// and a later reading does not set the bit again.
TEST(GLThermal, FirstTcenReadingDisablesPowerDownOnceAndRestoreGivesItBack)
{
    const DeviceHandle handle =
        StartThermalBoard(kGlentId, {{"words", {{"0x0", kCodeValid | 400}, {"0x380", 0x81}}}});
    ASSERT_NE(handle, 0u);
    double degrees = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, 0, &degrees), PRAVIK_RESULT_OK);
    EXPECT_EQ(Tcc().Word(kTconConfig0), 0x83u);
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, 0, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 1.0);
    EXPECT_THAT(LogLines("CGlentThermalControl::WriteTCC, offset = 0x00000380, data = 0x00000083"),
                SizeIs(1));
    EXPECT_THAT(LogLines("current TCON_CONFIG0 = 0x81"), SizeIs(1));
    ThermalControl().RestoreThermalSettings();
    EXPECT_EQ(Tcc().Word(kTconConfig0), 0x81u);
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, 0, &degrees), PRAVIK_RESULT_OK);
    EXPECT_EQ(Tcc().Word(kTconConfig0), 0x81u);
}

struct PollCase {
    const char* valid;
    std::uint32_t validAfter;
    std::uint32_t value;
    std::uint32_t dataReads;
    std::size_t warnings;
};

class GLThermalPoll : public ::testing::TestWithParam<PollCase> {};

// The valid bit is polled 1000 times before the read gives up with 0; a late bit is waited for.
TEST_P(GLThermalPoll, TccReadPollsTheValidBit)
{
    const PollCase& c = GetParam();
    const DeviceHandle handle = StartThermalBoard(
        kGlentId,
        {{"words", {{"0x383", 0x5A5}}}, {"valid", c.valid}, {"valid_after", c.validAfter}});
    ASSERT_NE(handle, 0u);
    ASSERT_NE(GlentBoard::Device().GetThermalControl(), nullptr);
    std::uint32_t value = 0xFFFFFFFF;
    ASSERT_EQ(PRAVIK_TCCRead32(handle, 0x383, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(Tcc().DataReads(), c.dataReads);
    EXPECT_THAT(LogLines("CGlentThermalControl::ReadTCC - timeout polling TccDataValid bit"),
                SizeIs(c.warnings));
    EXPECT_THAT(LogLines("CGlentThermalControl::ReadTCC, offset = 0x00000383"), SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(Delays, GLThermalPoll,
                         ::testing::Values(PollCase{"delayed", 0, 0x5A5, 1, 0},
                                           PollCase{"delayed", 5, 0x5A5, 6, 0},
                                           PollCase{"delayed", 999, 0x5A5, 1000, 0},
                                           PollCase{"never", 0, 0, 1000, 1}));

// A write stores the word behind the window and logs what reads back.
TEST(GLThermal, TccWriteStoresTheWordAndLogsTheReadback)
{
    const DeviceHandle handle = StartThermalBoard(kGlentId, nlohmann::json::object());
    ASSERT_NE(handle, 0u);
    ASSERT_NE(GlentBoard::Device().GetThermalControl(), nullptr);
    ASSERT_EQ(PRAVIK_TCCWrite32(handle, 0x420, 0xABC), PRAVIK_RESULT_OK);
    EXPECT_EQ(Tcc().Word(0x20), 0xABCu) << "the offset keeps its 10 bits";
    EXPECT_THAT(LogLines("CGlentThermalControl::WriteTCC, offset = 0x00000420, data = 0x00000abc"),
                SizeIs(1));
    EXPECT_THAT(LogLines("CGlentThermalControl::WriteTCC() - readback 0xA8 = 0x00001abc"),
                SizeIs(1));
}

// Before the thermal control exists the TCC exports have no window to use.
TEST(GLThermal, TccExportsWithoutTheThermalControlFail)
{
    const DeviceHandle handle = StartThermalBoard(kGlentId, nlohmann::json::object());
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    EXPECT_NE(PRAVIK_TCCRead32(handle, 0x383, &value), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_TCCWrite32(handle, 0x383, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Tcc().DataReads(), 0u);
}

// The information items: the GNB limits of MM 0x1B8 and the TCC window's records.
TEST(GLThermal, GlentInformationItems)
{
    const DeviceHandle handle = StartThermalBoard(kGlentId,
                                                  {{"words",
                                                    {{"0x380", kRangeBit},
                                                     {"0x383", 680},
                                                     {"0x384", 0x2B},
                                                     {"0x387", 0x11},
                                                     {"0x388", 0x1000 | 800}}}},
                                                  0, 0x25A00);
    ASSERT_NE(handle, 0u);
    const std::pair<const char*, const char*> items[] = {
        {"GNB_TEMP_THRESHOLD", "90 C"},
        {"GNB_THERMTHRO_MASK", "0"},
        {"CNB_THERMTHRO_MASK_SCLK", "1"},
        {"GLOBAL MAX TEMP.", "36 C"},
        {"GLOBAL MAX IDENTIFIER", "TCEN(5), RS(3)"},
        {"THERMTRIP TEMP.", "51 C"},
        {"THERMTRIP TEMP. ID", "TCEN(2), RS(1)"},
    };
    for (std::uint16_t item = 0; item < std::size(items); ++item) {
        char name[32] = {};
        char value[32] = {};
        ASSERT_EQ(PRAVIK_VCTF_GetThermalInfo(handle, item, name, sizeof name, value, sizeof value),
                  PRAVIK_RESULT_OK)
            << item;
        EXPECT_STREQ(name, items[item].first);
        EXPECT_STREQ(value, items[item].second);
    }
    char name[32] = "kept";
    char value[32] = "kept";
    EXPECT_NE(PRAVIK_VCTF_GetThermalInfo(handle, 7, name, sizeof name, value, sizeof value),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(Tcc().Word(kTconConfig0), kRangeBit | 0x2) << "the first query disables power-down";
}

// ASIC code 51 (device id 0x1510) has no TCC access: no log line, no configuration access, and
// the TCEN readings see an invalid code.
TEST(GLThermal, AsicCode51LeavesTheTccWindowAlone)
{
    StartThermalBoard(0x1510, {{"words", {{"0x2", kCodeValid | 600}, {"0x380", kRangeBit}}}});
    CGlentGraphicsDevice device(1, 0, static_cast<std::uint32_t>(kBoardRegisterBar), 0, 0, 0, 0);
    ASSERT_EQ(device.GetDeviceID(), 0x1510);
    CGlentThermalControl control(&device);
    EXPECT_EQ(control.ReadTCC(2), 0u);
    control.WriteTCC(0x380, 0);
    EXPECT_DOUBLE_EQ(control.GetThermalSensorReading(2), 0.0);
    EXPECT_THAT(LogLines("ReadTCC"), IsEmpty());
    EXPECT_THAT(LogLines("WriteTCC"), IsEmpty());
    EXPECT_THAT(LogLines("Temperature Data Valid = 0"), SizeIs(1));
    EXPECT_EQ(Tcc().DataReads(), 0u);
    EXPECT_EQ(Tcc().Word(0x380), kRangeBit);
}

class GLThermalChips : public ::testing::TestWithParam<std::uint16_t> {};

// Sensor 8 is the GNB temperature, MM 0x19E bits 7:0 less 49, on either chip line.
TEST_P(GLThermalChips, GnbTemperatureIsTheRegisterLessItsOffset)
{
    const DeviceHandle handle = StartThermalBoard(GetParam(), nlohmann::json::object(), 0x1234A5A);
    ASSERT_NE(handle, 0u);
    double degrees = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, 8, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 41.0);
    std::uint32_t served = 0;
    ASSERT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, 8, 0, &served), PRAVIK_RESULT_OK);
    EXPECT_EQ(served, 1u);
    EXPECT_EQ(PRAVIK_VCTF_QueryThermalControlCapability(handle, 1), PRAVIK_RESULT_OK);
}

// An APU has no fan: the fan exports fail.
TEST_P(GLThermalChips, FanOperationsAreRefused)
{
    const DeviceHandle handle = StartThermalBoard(GetParam(), nlohmann::json::object());
    ASSERT_NE(handle, 0u);
    std::uint32_t rpm = 0;
    std::uint8_t speed = 0;
    EXPECT_NE(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_VCTF_GetFanSpeed(handle, &speed), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_VCTF_SetFanSpeed(handle, 50), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 1), PRAVIK_RESULT_OK);
    std::uint32_t manual = 0;
    EXPECT_NE(PRAVIK_VCTF_GetManualFanSpeedControl(handle, &manual), PRAVIK_RESULT_OK);
}

INSTANTIATE_TEST_SUITE_P(Chips, GLThermalChips, ::testing::Values(kGlentId, kHobrinId));

// Hobrin serves the GNB temperature alone and leaves the TCC window untouched.
TEST(GLThermal, HobrinServesOnlyTheGnbTemperature)
{
    const DeviceHandle handle =
        StartThermalBoard(kHobrinId, {{"words", {{"0x0", 0xFFF}}}}, 90, 0x5A00);
    ASSERT_NE(handle, 0u);
    std::uint32_t served = 1;
    ASSERT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, 0, 0, &served), PRAVIK_RESULT_OK);
    EXPECT_EQ(served, 0u);
    double degrees = 0.0;
    EXPECT_NE(PRAVIK_VCTF_GetTemperature(handle, 0, &degrees), PRAVIK_RESULT_OK);
    char name[32] = {};
    char value[32] = {};
    ASSERT_EQ(PRAVIK_VCTF_GetThermalInfo(handle, 3, name, sizeof name, value, sizeof value),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "GLOBAL MAX TEMP.");
    EXPECT_STREQ(value, "41 C");
    ASSERT_EQ(PRAVIK_VCTF_GetThermalInfo(handle, 0, name, sizeof name, value, sizeof value),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(value, "90 C");
    EXPECT_NE(PRAVIK_VCTF_GetThermalInfo(handle, 4, name, sizeof name, value, sizeof value),
              PRAVIK_RESULT_OK);
    std::uint32_t word = 1;
    ASSERT_EQ(PRAVIK_TCCRead32(handle, 0, &word), PRAVIK_RESULT_OK);
    EXPECT_EQ(word, 0u);
    ASSERT_EQ(PRAVIK_TCCWrite32(handle, 0, 1), PRAVIK_RESULT_OK);
    EXPECT_THAT(LogLines("CHobrinThermalControl::ReadTCC NOT SUPPORTED"), SizeIs(1));
    EXPECT_THAT(LogLines("CHobrinThermalControl::WriteTCC NOT SUPPORTED"), SizeIs(1));
    EXPECT_EQ(Tcc().DataReads(), 0u);
    EXPECT_EQ(Tcc().Word(0), 0xFFFu);
}

}  // namespace
}  // namespace pravik::test
