// The Gorvale thermal control over the library's thermal exports on simulated Gorvale boards
// without an I2C sensor chip: the GPU's own fan controller (duty, floor, tachometer edges) and
// the per-chip sensor positions and die extents.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/frame/pravik_thermal.h"
#include "tests/families/gorvale/gorvale_board.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kFanDuty = 0x1D5;

// A board of the chip whose fan turns, with the registers at start.
GorvaleBoard FanBoard(std::uint16_t chip, const nlohmann::json& registers)
{
    GorvaleBoard board = GorvaleChipBoard(chip);
    board.registers = registers;
    board.block = {{"fan_rpm", 1900}};
    return board;
}

struct DutyCase {
    const char* name;
    std::uint32_t scale;  // 0x1D6: minimum duty in 15:8, full scale in 7:0
    std::uint32_t percent;
    std::uint32_t duty;  // 0x1D5 7:0 afterwards
};

class GorvaleFanDuty : public ::testing::TestWithParam<DutyCase> {};

// The floor is the larger of the minimum duty and a fifth of the full scale.
TEST_P(GorvaleFanDuty, FanSpeedSetsTheDutyOfTheFullScaleNeverBelowTheFloor)
{
    const DutyCase& c = GetParam();
    const DeviceHandle handle = FanBoard(kBorrakId, {{"469", 0xAB00}, {"470", c.scale}}).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, c.percent), PRAVIK_RESULT_OK);
    EXPECT_EQ(GorvaleRegister(kFanDuty), 0xAB00u | c.duty);
}

INSTANTIATE_TEST_SUITE_P(Cases, GorvaleFanDuty,
                         ::testing::Values(DutyCase{"AFifthAboveTheMinimum", 0x20FF, 0, 0x33},
                                           DutyCase{"FullSpeed", 0x20FF, 100, 0xFF},
                                           DutyCase{"AboveAHundred", 0x20FF, 250, 0xFF},
                                           DutyCase{"Half", 0x20FF, 50, 0x7F},
                                           DutyCase{"MinimumAboveAFifth", 0x60FF, 10, 0x60}),
                         [](const auto& param) { return std::string(param.param.name); });

struct ReadCase {
    const char* name;
    std::uint32_t duty;
    std::uint32_t scale;
    std::uint8_t percent;
};

class GorvaleFanSpeed : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GorvaleFanSpeed, FanSpeedReadsTheDutyRoundedUpAndZeroWithoutAFullScale)
{
    const ReadCase& c = GetParam();
    const DeviceHandle handle = FanBoard(kOstrelId, {{"469", c.duty}, {"470", c.scale}}).Start();
    ASSERT_NE(handle, 0u);
    std::uint8_t percent = 0xEE;
    EXPECT_EQ(PRAVIK_VCTF_GetFanSpeed(handle, &percent), PRAVIK_RESULT_OK);
    EXPECT_EQ(percent, c.percent);
}

INSTANTIATE_TEST_SUITE_P(Cases, GorvaleFanSpeed,
                         ::testing::Values(ReadCase{"RoundedUp", 0x80, 0xFF, 51},
                                           ReadCase{"DutyAtTheScale", 0x40, 0x40, 100},
                                           ReadCase{"NoFullScale", 0x30, 0x00, 0},
                                           ReadCase{"DutyAboveTheScale", 0xF0, 0x10, 100}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GorvaleThermal, EdgesPerRevolutionLiveInTheLowThreeBitsOfTheTachometerControl)
{
    const DeviceHandle handle = FanBoard(kZibenId, {{"476", 0x1230}}).Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t edges = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetFanEdgePerRevolution(handle, &edges), PRAVIK_RESULT_OK);
    EXPECT_EQ(edges, 1u);
    EXPECT_EQ(PRAVIK_VCTF_SetFanEdgePerRevolution(handle, 4), PRAVIK_RESULT_OK);
    EXPECT_EQ(GorvaleRegister(0x1DC), 0x1233u);
    EXPECT_EQ(PRAVIK_VCTF_GetFanEdgePerRevolution(handle, &edges), PRAVIK_RESULT_OK);
    EXPECT_EQ(edges, 4u);
}

// A second switch to manual changes nothing, so leaving manual mode gives back the automatic
// one. The export takes 0 for manual control.
TEST(GorvaleThermal, ManualFanModeSavesTheAutomaticModeOnceAndGivesItBack)
{
    const DeviceHandle handle = FanBoard(kBorrakId, {{"471", 0x2801}}).Start();  // mode 5
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(GorvaleRegister(0x1D7), 0x0801u);
    EXPECT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 0), PRAVIK_RESULT_OK);
    std::uint32_t manual = 1;
    EXPECT_EQ(PRAVIK_VCTF_GetManualFanSpeedControl(handle, &manual), PRAVIK_RESULT_OK);
    EXPECT_EQ(manual, 0u);
    EXPECT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(GorvaleRegister(0x1D7), 0x2801u);
}

// The thermal controller's current value (export sensor 46) and its second value (47), as the
// register fields hold them.
TEST(GorvaleThermal, TheControllerValuesAreTheUnscaledFieldsOfItsTemperatureRegister)
{
    const DeviceHandle handle = FanBoard(kQuarnId, {{"453", (61u << 9) | 47u}}).Start();
    ASSERT_NE(handle, 0u);
    double degrees = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, 46, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 47.0);
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, 47, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 61.0);
}

struct LocationCase {
    const char* chip;
    std::uint16_t deviceId;
    std::uint32_t sensor;  // the export's id: the control's 37 is 45, its 45 to 86 are 51 to 92
    bool found;
    double x;
    double y;
    double xMax;
    double yMax;
};

class GorvaleSensorLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(GorvaleSensorLocation, SensorPositionsAndTheDieExtentArePerChip)
{
    const LocationCase& c = GetParam();
    const DeviceHandle handle = GorvaleChipBoard(c.deviceId).Start();
    ASSERT_NE(handle, 0u);
    double x = 1;
    double y = 1;
    EXPECT_EQ(PRAVIK_VCTF_GetSensorLocation(handle, c.sensor, &x, &y) == PRAVIK_RESULT_OK, c.found);
    if (c.found) {
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
    }
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    EXPECT_EQ(PRAVIK_VCTF_QueryChipDimension(handle, &xMin, &yMin, &xMax, &yMax), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(xMin, -c.xMax);
    EXPECT_DOUBLE_EQ(yMin, -c.yMax);
    EXPECT_DOUBLE_EQ(xMax, c.xMax);
    EXPECT_DOUBLE_EQ(yMax, c.yMax);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, GorvaleSensorLocation,
    ::testing::Values(
        LocationCase{"Borrak", kBorrakId, 92, true, -6262.075, -6824.015, 11050.0, 9833.4},
        LocationCase{"BorrakWithout37", kBorrakId, 45, false, 0, 0, 11050.0, 9833.4},
        LocationCase{"Ostrel", kOstrelId, 51, true, 6568.4, 2730.6, 7133.2, 5354.6},
        LocationCase{"Lumet", kLumetId, 76, true, 2376.82, 537.3, 8496.8, 7684.2},
        LocationCase{"Quarn", kQuarnId, 70, true, -2597.2, 0.4, 4752.8, 4973.4},
        LocationCase{"ZibenWith37", kZibenId, 45, true, -3724.0, -2238.6, 3744.0, 4217.4},
        LocationCase{"ZibenWithout45", kZibenId, 51, false, 0, 0, 3744.0, 4217.4}),
    [](const auto& param) { return std::string(param.param.chip); });

}  // namespace
}  // namespace pravik::test
