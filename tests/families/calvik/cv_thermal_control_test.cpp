// The Calvik and Moxen thermal controls through the thermal exports on simulated APUs: the
// three TCEN blocks and thermal-trip codes of the north bridge's TCC window, the SMU
// temperatures and the TMON power-down disable, the BAPM parameters of the SMU and of the HTC
// register, and the information items.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "pravik/families/calvik/calvik_thermal_control.h"
#include "pravik/families/moxen/moxen_thermal_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_thermal.h"
#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "pravik/platform/sim/calvik/calvik_northbridge_blocks.h"
#include "pravik/platform/sim/glent/glent_host_bridge.h"
#include "pravik/platform/sim/machine.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/families/moxen/moxen_board.h"
#include "tests/support/apu_thermal_items.h"
#include "tests/support/sim_machine.h"
#include "tests/support/tcc_window_words.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

// An SMU address, while kHtc below is an offset in the configuration space of D18F3.
constexpr std::uint32_t kTmonControl = 0x1F428;
constexpr std::uint32_t kTmonDisable = 1u << 18;
constexpr std::uint32_t kHtc = 0x64;

// The Moxen HTC test reads its north bridge through this helper too, so a change here affects both
// families.
sim::CalvikNorthbridgeBlocks& Northbridge()
{
    return CalvikBoard::Registers().Blocks<sim::CalvikNorthbridgeBlocks>();
}

// Reads the live window of the started board, which shows what the control wrote; SetTcc fills the
// board before the start.
sim::TccWindow& Tcc()
{
    return Northbridge().Tcc();
}

// The Calvik board's host bridge serves D18F3.
void SetHtc(CalvikBoard& board, std::uint32_t value)
{
    // This edits the board's description, so it has to come before Start. at() throws if the host
    // bridge has no params, whereas the keys below it are created when absent.
    board.hostBridge->at("params")["d18f3"][HexKey(kHtc)] = value;
}

// Reads the register from the running machine's host bridge, not from the board description that
// SetHtc filled, so writes made by the control can be seen.
std::uint32_t CalvikHtc()
{
    return sim::GlentHostBridge::Of(*sim::ActiveMachine()).D18(3, kHtc);
}

// The exports' id of a control sensor: 48-50 name the SMU sensors 38, 39 and 44.
std::uint32_t ExportSensor(std::uint32_t sensor)
{
    // Tests name sensors by the control's own ids and this turns them into export ids, so 38 is
    // asked for as 48. Ids without an entry pass through unchanged.
    switch (sensor) {
    case 38:
        return 48;
    case 39:
        return 49;
    case 44:
        return 50;
    default:
        return sensor;
    }
}

double Temperature(DeviceHandle handle, std::uint32_t sensor)
{
    // 0.0 is a real answer here, given for an invalid reading, so the start value lies far outside
    // any expected temperature and exposes an output that was not written.
    double degrees = -1000.0;
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, ExportSensor(sensor), &degrees), PRAVIK_RESULT_OK)
        << sensor;
    return degrees;
}

// The export's ids 0-3 name parameters 1-4; 5 and above stay.
std::uint32_t ExportId(std::uint32_t parameter)
{
    // Parameter 4 becomes 3 while 5 stays 5, so export id 4 is never produced. Parameter 0 would
    // wrap around to 0xFFFFFFFF, so callers pass 1 or more.
    return parameter <= 4 ? parameter - 1 : parameter;
}

// Takes the control's parameter number and translates it with ExportId. The EXPECT lets a test go
// on after a failure, and the -1000.0 then fails the comparison as well.
double Bapm(DeviceHandle handle, std::uint32_t parameter, std::uint32_t entity)
{
    double value = -1000.0;
    EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, ExportId(parameter), entity, &value),
              PRAVIK_RESULT_OK)
        << parameter << ", te " << entity;
    return value;
}

// Only an answer of 1 counts as served. The starting 2 means that an export which leaves the
// answer alone is taken as not served.
bool Served(DeviceHandle handle, std::uint32_t sensor)
{
    std::uint32_t answer = 2;
    EXPECT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, ExportSensor(sensor), 0, &answer),
              PRAVIK_RESULT_OK);
    return answer == 1;
}

// One reading: the word placed at a TCC offset, the range word that selects the conversion, and
// the degrees expected for the sensor.
struct TcenCase {
    std::uint32_t sensor;
    std::uint32_t offset;
    std::uint32_t word;
    std::uint32_t range;
    double degrees;
};

// The sensors run in three groups of seven, 0-6, 9-15 and 17-23, whose words start at TCC 0x00,
// 0x40 and 0x80. Sensor 12 is the fourth of its group and so reads 0x43.
class CVThermalTcen : public testing::TestWithParam<TcenCase> {};

// Each block's seven sensors read their own TCC word; the range bit lies in TCC 0x382.
TEST_P(CVThermalTcen, SensorReadsItsBlockWordByTheRangeBit)
{
    const TcenCase& test = GetParam();
    CalvikBoard board = CalvikApuBoard();
    SetTcc(board, test.offset, test.word);
    SetTcc(board, kTcenRange, test.range);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_DOUBLE_EQ(Temperature(handle, test.sensor), test.degrees);
    // The word is 0 until a reading touches it, as the thermal-trip test shows, so the 2 comes
    // from this one reading.
    EXPECT_EQ(Tcc().Word(kTconConfig0), 2u) << "power-down disabled first";
}

// With the range word 0x80 a code is eighths of a degree above -49, so 600 gives 26; with 0 the
// step is 0.08545 above -25, so 400 gives 9.18. 0x7FF is the largest code and shows that all 11
// bits count. The last case has no valid bit and must give 0.0 although its code would mean 26.
INSTANTIATE_TEST_SUITE_P(Blocks, CVThermalTcen,
                         testing::Values(TcenCase{0, 0x00, kValid | 600, 0x80, 600 * 0.125 - 49},
                                         TcenCase{6, 0x06, kValid | 400, 0x00, 400 * 0.08545 - 25},
                                         TcenCase{12, 0x43, kValid | 520, 0x80, 520 * 0.125 - 49},
                                         TcenCase{23, 0x86, kValid | 0x7FF, 0x80,
                                                  0x7FF * 0.125 - 49},
                                         TcenCase{17, 0x80, 600, 0x80, 0.0}));

TEST(CVThermal, InvalidTcenReadingLogsAnError)
{
    CalvikBoard board = CalvikApuBoard();
    // The code is set without kValid. The export still succeeds with 0.0, so the log line is the
    // only sign that the reading was not valid.
    SetTcc(board, 0x40, 600);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_DOUBLE_EQ(Temperature(handle, 9), 0.0);
    EXPECT_THAT(LogLines("(Error) CCalvikThermalControl:GetThermalSensorReading() - TCEN reading "
                         ": Temperature Valid = 0"),
                SizeIs(1));
}

// The thermal-trip codes are taken with the range set, no valid bit and no power-down step.
TEST(CVThermal, ThermalTripSensorsSkipThePowerDownStep)
{
    CalvikBoard board = CalvikApuBoard();
    // The codes lie two words apart, 0x389, 0x38B and 0x38D for sensors 25, 26 and 27. The three
    // values differ (11, 13.5 and 16 degrees), so a mixed-up offset would be noticed. The range
    // word is left unset on purpose.
    SetTcc(board, 0x389, 480);
    SetTcc(board, 0x38B, 500);
    SetTcc(board, 0x38D, 520);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_DOUBLE_EQ(Temperature(handle, 26), 500 * 0.125 - 49);
    // Checked right after the first reading: the word must still be 0, where a TCEN sensor would
    // have left 2.
    EXPECT_EQ(Tcc().Word(kTconConfig0), 0u);
    EXPECT_DOUBLE_EQ(Temperature(handle, 25), 480 * 0.125 - 49);
    EXPECT_DOUBLE_EQ(Temperature(handle, 27), 520 * 0.125 - 49);
}

TEST(CVThermal, ServedSensorsAndAnUnknownId)
{
    const DeviceHandle handle = CalvikApuBoard().Start();
    ASSERT_NE(handle, 0u);
    // The ids cover both ends of each block, the remote temperature 8, the trip codes and the SMU
    // sensors; 7, 16 and 24 are the gaps between the groups.
    for (const std::uint32_t sensor : {0u, 6u, 8u, 9u, 15u, 17u, 23u, 25u, 27u, 38u, 39u, 44u}) {
        EXPECT_TRUE(Served(handle, sensor)) << sensor;
    }
    for (const std::uint32_t sensor : {7u, 16u, 24u}) {
        EXPECT_FALSE(Served(handle, sensor)) << sensor;
    }
    // These go straight to the control, so the translation of export ids plays no part in the
    // answer.
    for (const std::uint32_t sensor : {28u, 37u, 40u, 43u, 45u}) {
        EXPECT_FALSE(CalvikBoard::Device().GetThermalControl()->QueryThermalSensor(sensor))
            << sensor;
    }
    // Reading an id that is not served throws, unlike an invalid reading, which returns 0.0 and
    // logs.
    EXPECT_EQ(
        ThrownText([] { CalvikBoard::Device().GetThermalControl()->GetThermalSensorReading(7); }),
        "CCalvikThermalControl::GetThermalSensorReading() - thermal sensor id not "
        "recognized");
    // The count is not the number of ids served; the list above alone has twelve of them.
    EXPECT_EQ(CalvikBoard::Device().GetThermalControl()->GetThermalSensorCount(), 7u);
}

// The first SMU sensor sets the TMON power-down disable bit once, keeping the other bits.
TEST(CVThermal, SmuSensorsScaleTheRawWordAndDisableTmonPowerDownOnce)
{
    CalvikBoard board = CalvikApuBoard();
    SetSmu(board, 0x1F5E8, 0);
    // The scale is about 1 / 65535, so this word reads as roughly 1.0. The next one, 0x20000,
    // needs more than 16 bits and shows that the upper half of the word is not masked away.
    SetSmu(board, 0x1F5EC, 65535);
    SetSmu(board, 0x1F5F0, 0x20000);
    // 26 degrees: 600 eighths above -49; bit 11 does not count.
    SetSmu(board, 0x1F390, 0x800);
    board.block["temperature_c"] = 26;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_DOUBLE_EQ(Temperature(handle, 8), 600 * 0.125 - 49);
    // Bit 29 is there from the start and must survive; an expected value of 0 here would be wrong.
    EXPECT_EQ(SmuWord(kTmonControl), 1u << 29) << "the remote temperature leaves TMON alone";
    EXPECT_DOUBLE_EQ(Temperature(handle, 39), 65535 * 1.5259022e-05);
    EXPECT_EQ(SmuWord(kTmonControl), (1u << 29) | kTmonDisable);
    // The disable bit is taken out by hand so that a second write by the control would show.
    // Sensors 44 and 38 then leave the word alone, which means the control remembers having set it
    // instead of checking the register.
    CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Smu().Write(kTmonControl, 1u << 29);
    EXPECT_DOUBLE_EQ(Temperature(handle, 44), 0x20000 * 1.5259022e-05);
    EXPECT_DOUBLE_EQ(Temperature(handle, 38), 0.0);
    EXPECT_EQ(SmuWord(kTmonControl), 1u << 29) << "set only once";
}

// Base and offset are raw signed bytes. negativeIgnored is the state of D18F4x15C bit 0, which
// matters only when the base is negative.
struct OffsetCase {
    std::uint32_t base;
    bool negativeIgnored;
    std::uint32_t offset;
    double value;
};

// Each case runs on a fresh board, since the inputs are part of its description.
class CVThermalOffset : public testing::TestWithParam<OffsetCase> {};

// Parameter 8, entity 1: a signed quarter-degree offset plus a signed base that D18F4x15C bit 0
// keeps from going below 0.
TEST_P(CVThermalOffset, OffsetAndBase)
{
    const OffsetCase& test = GetParam();
    CalvikBoard board = CalvikApuBoard();
    SetSmu(board, 0x1F6B4, test.base);
    // Entity 1's offset sits in bits 15:8; entities 3 and 2 have the two bytes above it, as the
    // entity test below uses.
    SetSmu(board, 0x1F870, test.offset << 8);
    board.block["d18f4"]["0x15C"] = test.negativeIgnored ? 1 : 0;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_DOUBLE_EQ(Bapm(handle, 8, 1), test.value);
}

// 0xFE is a base of -2 and 0x08 an offset of 8 / 4 = 2: with the bit set the base counts as 0 and
// the sum is 2.0, without it 0.0. The offset itself may be negative, 0xF8 being -2, so the bit
// does not keep the sum above 0. A positive base of 4 is unaffected: 4 + 1 = 5.
INSTANTIATE_TEST_SUITE_P(Bases, CVThermalOffset,
                         testing::Values(OffsetCase{0xFE, true, 0x08, 2.0},
                                         OffsetCase{0xFE, false, 0x08, 0.0},
                                         OffsetCase{0xFE, false, 0xF8, -4.0},
                                         OffsetCase{0xFE, true, 0xF8, -2.0},
                                         OffsetCase{0x04, true, 0x04, 5.0}));

// Each entity's limits lie in its own field; id 3 reads the entity's thermal-trip code.
TEST(CVThermal, EntityParametersReadTheirFields)
{
    CalvikBoard board = CalvikApuBoard();
    // Four fields in one word: 0x12 and 0x64 belong to entity 2, 0x08 and 0x20 to entity 3. In
    // each pair the upper byte is parameter 5 in whole units and the lower one parameter 4 in
    // sixteenths, so 0x64 reads as 6.25. Entity 1 has its pair in the upper half of the next word.
    SetSmu(board, 0x1F860, 0x12640820);
    SetSmu(board, 0x1F864, 0x34300000);
    // 0x10 in the top byte is entity 2's offset, 16 / 4 = 4.0, and 0xF0 below it is entity 3's,
    // -16 / 4 = -4.0. The base is left unset, so the offsets come out alone.
    SetSmu(board, 0x1F870, 0x10F00000);
    SetSmu(board, 0x1F760, 0x300);
    // 0x4000 is the bit just above the field: parameter 14 must still read 0x3F, not 0x7F.
    SetSmu(board, 0x1F878, 0x3F00 | 0x4000);
    SetTcc(board, 0x38D, 520);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_DOUBLE_EQ(Bapm(handle, 4, 2), 0x64 * 0.0625);
    EXPECT_DOUBLE_EQ(Bapm(handle, 4, 3), 0x20 * 0.0625);
    EXPECT_DOUBLE_EQ(Bapm(handle, 4, 1), 0x30 * 0.0625);
    EXPECT_DOUBLE_EQ(Bapm(handle, 5, 1), 0x34);
    EXPECT_DOUBLE_EQ(Bapm(handle, 5, 2), 0x12);
    EXPECT_DOUBLE_EQ(Bapm(handle, 5, 3), 0x08);
    EXPECT_DOUBLE_EQ(Bapm(handle, 8, 3), -4.0);
    EXPECT_DOUBLE_EQ(Bapm(handle, 8, 2), 4.0);
    EXPECT_DOUBLE_EQ(Bapm(handle, 9, 2), 3.0);
    // 0x38D is the word sensor 27 reads, so entity 3 gets the same 16 degrees.
    EXPECT_DOUBLE_EQ(Bapm(handle, 3, 3), 520 * 0.125 - 49);
    EXPECT_DOUBLE_EQ(Bapm(handle, 14, 0), 0x3F) << "id 14 takes any entity";
}

TEST(CVThermal, EntityOutsideOneToThreeIsRefusedWhereTheParameterHasEntities)
{
    const DeviceHandle handle = CalvikApuBoard().Start();
    ASSERT_NE(handle, 0u);
    CThermalControl& control = *CalvikBoard::Device().GetThermalControl();
    // This query follows the ids that ExportId yields, where 4 is missing, while the entity query
    // further down counts as GetThermalBAPMParameter does and accepts 4.
    EXPECT_TRUE(control.IsThermalBAPMParameterSupported(0));
    EXPECT_FALSE(control.IsThermalBAPMParameterSupported(4));
    EXPECT_EQ(ThrownText([&] { control.GetThermalBAPMParameter(3, 0); }),
              "CCalvikThermalControl::GetThermalBAPMParameter() - thermal entity is not "
              "recognized");
    // Entity 1 is valid here, so the refusal can only come from the parameter; the call before it
    // does the reverse with a known parameter and entity 0.
    EXPECT_EQ(ThrownText([&] { control.GetThermalBAPMParameter(6, 1); }),
              "CCalvikThermalControl::GetThermalBAPMParameter() - parameter id not recognized");
    for (const std::uint32_t id : {3u, 4u, 5u, 7u, 8u, 9u, 14u, 16u, 17u, 18u, 19u}) {
        EXPECT_TRUE(control.IsThermalBAPMEntitySupported(id)) << id;
    }
    for (const std::uint32_t id : {1u, 2u, 6u, 10u, 13u, 15u, 20u}) {
        EXPECT_FALSE(control.IsThermalBAPMEntitySupported(id)) << id;
    }
}

// Ids 16-19: the HTC register's status, limit and hysteresis; 17 writes the status bit back.
TEST(CVThermal, HtcParametersReadAndClearTheStatus)
{
    CalvikBoard board = CalvikApuBoard();
    // 40 from bit 16 is the limit, read below as 72.0, and 6 from bit 24 is the hysteresis, read
    // as 3.0. The status bit 5 starts clear.
    SetHtc(board, (40u << 16) | (6u << 24));
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_DOUBLE_EQ(Bapm(handle, 18, 1), 72.0);
    EXPECT_DOUBLE_EQ(Bapm(handle, 19, 0), 3.0);
    // The order matters: parameter 16 has to be read before 17, because reading 17 changes the
    // register.
    EXPECT_DOUBLE_EQ(Bapm(handle, 16, 1), 0.0);
    // Reading this parameter has a side effect: it returns 0.0 and writes the register with bit 5
    // set. The simulated register keeps the written 1, so parameter 16 reads 1.0 afterwards, and
    // the other fields must come through unchanged.
    EXPECT_DOUBLE_EQ(Bapm(handle, 17, 1), 0.0);
    EXPECT_EQ(CalvikHtc(), (40u << 16) | (6u << 24) | (1u << 5));
    EXPECT_DOUBLE_EQ(Bapm(handle, 16, 1), 1.0);
    // The count of one holds because parameter 18 is read only once in this test; another read
    // would add a line.
    EXPECT_THAT(LogLines("CCalvikThermalControl::GetThermalBAPMParameter(), HtcTemperLimit 40"),
                SizeIs(1));
    EXPECT_THAT(LogLines("CCalvikThermalControl::GetThermalBAPMParameter(), Clear HtcActSts"),
                SizeIs(1));
}

// The value is the finished text with its unit, so formatting is tested along with the decoding.
struct ThermalInfoCase {
    std::uint16_t item;
    const char* name;
    const char* value;
};

// The five items: the threshold in MM 0x1CE bits 23:16, TCC temperatures with the range set
// and identifiers of four bits each.
TEST(CVThermal, InformationItems)
{
    CalvikBoard board = CalvikApuBoard();
    // Bits 23:16 hold 0x5A, which is 90; the 0x1234 below must be ignored.
    board.registers = {{std::to_string(0x1CE), 0x5A1234}};
    SetTcc(board, 0x383, 600);
    // The upper four bits are the TCEN number and the lower four the RS number, so 0x9B gives 9
    // and 11, printed in decimal.
    SetTcc(board, 0x384, 0x9B);
    SetTcc(board, 0x387, 0x21);
    // 640 is 640 / 8 - 49 = 31 degrees; 0x800 is a bit above the code and must not count.
    SetTcc(board, 0x388, 0x800 | 640);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const ThermalInfoCase cases[] = {{0, "GNB_TEMP_THRESHOLD", "90 C"},
                                     {1, "GLOBAL MAX TEMP.", "26 C"},
                                     {2, "GLOBAL MAX IDENTIFIER", "TCEN(9), RS(11)"},
                                     {3, "THERMTRIP TEMP.", "31 C"},
                                     {4, "THERMTRIP TEMP. ID", "TCEN(2), RS(1)"}};
    for (const ThermalInfoCase& test : cases) {
        char name[64] = {};
        char value[64] = {};
        ASSERT_EQ(
            PRAVIK_VCTF_GetThermalInfo(handle, test.item, name, sizeof name, value, sizeof value),
            PRAVIK_RESULT_OK)
            << test.item;
        EXPECT_STREQ(name, test.name);
        EXPECT_STREQ(value, test.value);
    }
    // Item 5 is past the last one. The preset text shows that a refused item leaves both strings
    // as they were.
    std::string name = "kept";
    std::string value = "kept";
    EXPECT_FALSE(CalvikBoard::Device().GetThermalControl()->GetThermalInfo(5, name, value));
    EXPECT_EQ(name + value, "keptkept");
    // Reading information items also disables the power-down, as the TCEN sensors do and the
    // thermal-trip sensors do not.
    EXPECT_EQ(Tcc().Word(kTconConfig0), 2u);
}

// Dereferences the control of the running Moxen board, so a board has to be started first.
CThermalControl& MoxenThermal()
{
    return *MoxenBoard::Device().GetThermalControl();
}

TEST(MXThermal, SensorsAreTheTccOnesAndTheRemoteTemperature)
{
    MoxenBoard board = MoxenApuBoard();
    // The Moxen remote temperature comes from this SMU address: 640 gives 31 degrees with bit 11
    // ignored. The next line fills the address the Calvik test uses with 600, which would read as
    // 26 if the wrong one were taken.
    board.block["smu"][HexKey(0x3F510)] = 0x800 | 640;
    board.block["smu"][HexKey(0x1F390)] = 600;
    SetTcc(board, 0x44, kValid | 600);
    SetTcc(board, kTcenRange, 0x80);
    SetTcc(board, 0x389, 480);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_DOUBLE_EQ(Temperature(handle, 8), 640 * 0.125 - 49);
    EXPECT_DOUBLE_EQ(Temperature(handle, 13), 600 * 0.125 - 49);
    // The export reports sensor 25 as not served, yet the control converts its trip code when
    // asked directly, as the reading of 11 degrees below shows.
    EXPECT_FALSE(Served(handle, 25));
    EXPECT_FALSE(Served(handle, 38));
    EXPECT_TRUE(Served(handle, 23));
    EXPECT_DOUBLE_EQ(MoxenThermal().GetThermalSensorReading(25), 480 * 0.125 - 49);
    EXPECT_EQ(ThrownText([] { MoxenThermal().GetThermalSensorReading(38); }),
              "CMoxenThermalControl::GetThermalSensorReading() - thermal sensor id not "
              "recognized");
    // One line for the one direct reading of 25; the query through the export adds none.
    EXPECT_THAT(LogLines("CMoxenThermalControl::GetThermalSensorReading, id = 25"), SizeIs(1));
}

// The fixed answers encode their own arguments, parameter before the point and entity after it: 5
// with entity 3 is 5.3. Parameter 15 has no entity part and answers 15.0.
TEST(MXThermal, BapmParametersAreFixedApartFromHtc)
{
    MoxenBoard board = MoxenApuBoard();
    // The Moxen board describes D18F3 in its own block, where the Calvik board has it in the host
    // bridge's params.
    board.block["d18f3"][HexKey(kHtc)] = 40u << 16;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_DOUBLE_EQ(Bapm(handle, 5, 3), 5.3);
    EXPECT_DOUBLE_EQ(Bapm(handle, 12, 1), 12.1);
    EXPECT_DOUBLE_EQ(Bapm(handle, 15, 2), 15.0);
    EXPECT_DOUBLE_EQ(Bapm(handle, 18, 2), 72.0);
    EXPECT_DOUBLE_EQ(Bapm(handle, 17, 2), 0.0);
    // As on Calvik, reading parameter 17 wrote bit 5 and kept the limit field.
    EXPECT_EQ(Northbridge().Function3()->Dword(kHtc), (40u << 16) | (1u << 5));
    EXPECT_THAT(LogLines("CMoxenThermalControl::GetThermalBAPMParameter, HtcTemperLimit 40"),
                SizeIs(1));
    double value = 0.0;
    // Through the export an entity out of range comes back as a result code, while the control
    // called directly throws, as it does for a parameter it does not know.
    EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, ExportId(5), 0, &value),
              PRAVIK_RESULT_NOT_SUPPORTED)
        << "entity 0";
    EXPECT_TRUE(MoxenThermal().IsThermalBAPMEntitySupported(20));
    EXPECT_EQ(ThrownText([] { MoxenThermal().GetThermalBAPMParameter(20, 1); }),
              "CMoxenThermalControl::CMoxenThermalControl::GetThermalBAPMParameter() - "
              "parameter id not recognized");
    for (const std::uint32_t id : {4u, 10u, 13u, 14u, 27u}) {
        EXPECT_FALSE(MoxenThermal().IsThermalBAPMEntitySupported(id)) << id;
    }
}

TEST(MXThermal, SmuWordConversions)
{
    // Only the running device is needed, so neither the board nor the handle is kept.
    ASSERT_NE(MoxenApuBoard().Start(), 0u);
    struct ConversionCase {
        std::uint32_t value;
        std::uint32_t kind;
        double result;
    };
    // Kind 0 takes the word as a whole number, and 1 and 2 have 8 fraction bits, signed and
    // unsigned, so 0x180 is 384 or 384 / 256 = 1.5. For 0xFFFFFF00 kind 1 expects -255 / 256, the
    // inverted bits 0xFF negated, and kind 2 a large positive value. Any change of the rounding or
    // sign handling shows in these two cases.
    const ConversionCase cases[] = {{0x180, 0, 384.0},
                                    {0x180, 1, 1.5},
                                    {0xFFFFFF00, 1, -255.0 / 256},
                                    {0xFFFFFF00, 2, 0xFFFFFF00 / 256.0},
                                    {0x180, 3, 0.0}};
    for (const ConversionCase& test : cases) {
        EXPECT_DOUBLE_EQ(MoxenThermal().ConvertSMUReg(test.value, test.kind), test.result)
            << test.value << ", " << test.kind;
    }
    // Kind 3 is not known: it answers 0.0 and logs once instead of throwing.
    EXPECT_THAT(LogLines("CMoxenThermalControl::ConvertSMUReg() : Unsupported conversion type "
                         "requested."),
                SizeIs(1));
}

TEST(MXThermal, ThresholdComesFromTheSmu)
{
    MoxenBoard board = MoxenApuBoard();
    // 0x5F in bits 23:16 is 95. MM 0x1CE, Calvik's source for this item, is filled with 0x10 so
    // that taking it would print 16 instead.
    board.block["smu"][HexKey(0xC2100028)] = 0x5F0000;
    board.registers = {{std::to_string(0x1CE), 0x100000}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    char name[64] = {};
    char value[64] = {};
    ASSERT_EQ(PRAVIK_VCTF_GetThermalInfo(handle, 0, name, sizeof name, value, sizeof value),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(value, "95 C");
    std::string unused;
    // One string can serve as both name and value here because item 5 is refused and its text is
    // not looked at.
    EXPECT_FALSE(MoxenThermal().GetThermalInfo(5, unused, unused));
}

}  // namespace
}  // namespace pravik::test
