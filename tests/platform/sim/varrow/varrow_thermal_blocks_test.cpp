// The simulated thermal controller of the Varrow GPUs in the SMC's register space, reached through
// the pair 0x80/0x81: the die and array sensors' fields, the die capture and its restart, and the
// fan's tachometer counting the xclk the clock generator selects.
#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/fan_tachometer.h"
#include "pravik/platform/sim/blocks/temperature_sensors.h"
#include "pravik/platform/sim/varrow/varrow_thermal_blocks.h"
#include "tests/platform/sim/varrow/varrow_sim_board.h"

namespace {

using pravik::sim::VarrowThermalBlocks;
using pravik::test::VarrowSimBoard;

constexpr std::uint32_t kDieReadings = 0xC0300014;
constexpr std::uint32_t kDieCapture = 0xC0300018;
constexpr std::uint32_t kCaptureRestart = 0xC0300010;
constexpr std::uint32_t kTachometer = 0xC0300074;

// Whole degrees in bits 17:9 and 8:0, the word's other bits plain; a negative temperature shows
// as its 9-bit two's complement.
TEST(VarrowSmcThermal, DieSensorsShowWholeDegreesInTheirFields)
{
    VarrowSimBoard smc(nlohmann::json::object({{"temperature_c", 45}}));
    EXPECT_EQ(smc.Smc(kDieReadings), (45u << 9) | 45u);
    smc.SetSmc(kDieReadings, 0xFFFFFFFF);
    smc.Blocks<VarrowThermalBlocks>().DieSensors().Set(VarrowThermalBlocks::kDie, 90.4);
    smc.Blocks<VarrowThermalBlocks>().DieSensors().Set(VarrowThermalBlocks::kSecond, -1);
    EXPECT_EQ(smc.Smc(kDieReadings), 0xFFFC0000u | (90u << 9) | 0x1FFu);
}

// Highest in bits 8:0, lowest in bits 24:16, half degrees; a write with bit 9 restarts both at the
// die temperature, one without leaves them.
TEST(VarrowSmcThermal, DieCaptureKeepsTheRangeUntilRestarted)
{
    VarrowSimBoard smc;
    pravik::sim::TemperatureSensors& die = smc.Blocks<VarrowThermalBlocks>().DieSensors();
    die.Set(VarrowThermalBlocks::kDie, 80);
    die.Set(VarrowThermalBlocks::kDie, 20.5);
    die.Set(VarrowThermalBlocks::kSecond, 99);
    EXPECT_EQ(smc.Smc(kDieCapture), (41u << 16) | 160u);
    smc.SetSmc(kCaptureRestart, 0);
    EXPECT_EQ(smc.Smc(kDieCapture), (41u << 16) | 160u);
    smc.SetSmc(kCaptureRestart, 1u << 9);
    EXPECT_EQ(smc.Smc(kDieCapture), (41u << 16) | 41u);
    EXPECT_EQ(smc.Smc(kCaptureRestart), 1u << 9);
}

struct ArrayCase {
    std::size_t sensor;
    std::uint32_t address;
};

class VarrowSmcArraySensor : public ::testing::TestWithParam<ArrayCase> {};

// 100 degrees reads 0x190 and -0.25 reads 0xFFF in bits 23:12; the neighbours keep the start
// temperature.
TEST_P(VarrowSmcArraySensor, ShowsQuarterDegreesInBits23To12)
{
    VarrowSimBoard smc(nlohmann::json::object({{"temperature_c", 25}}));
    smc.SetSmc(GetParam().address, 0xFF000FFF);
    smc.Blocks<VarrowThermalBlocks>().ArraySensors().Set(GetParam().sensor, 100);
    EXPECT_EQ(smc.Smc(GetParam().address), 0xFF190FFFu);
    smc.Blocks<VarrowThermalBlocks>().ArraySensors().Set(GetParam().sensor, -0.25);
    EXPECT_EQ(smc.Smc(GetParam().address), 0xFFFFFFFFu);
    const std::uint32_t neighbour = GetParam().address == 0xC0300300 ? 0xC030015C : 0xC0300300;
    EXPECT_EQ(smc.Smc(neighbour), 100u << 12);
}

INSTANTIATE_TEST_SUITE_P(Sensors, VarrowSmcArraySensor,
                         ::testing::Values(ArrayCase{0, 0xC0300100}, ArrayCase{7, 0xC030011C},
                                           ArrayCase{8, 0xC0300140}, ArrayCase{15, 0xC030015C},
                                           ArrayCase{16, 0xC0300300}));

struct TachometerCase {
    std::uint32_t quarter;  // 0xC05001A0
    std::uint32_t fixed;    // 0xC05001A4
    std::uint32_t rpm;
    std::uint32_t period;
};

class VarrowSmcTachometer : public ::testing::TestWithParam<TachometerCase> {};

// The reference clock 100 MHz; the fixed xclk 10 MHz wins over the quarter bit.
TEST_P(VarrowSmcTachometer, CountsTheSelectedXclkPerRevolution)
{
    VarrowSimBoard smc(nlohmann::json::object({{"fan_rpm", 3000}}));
    smc.SetSmc(0xC05001A0, GetParam().quarter);
    smc.SetSmc(0xC05001A4, GetParam().fixed);
    smc.Blocks<VarrowThermalBlocks>().Tachometer().SetRpm(GetParam().rpm);
    EXPECT_EQ(smc.Smc(kTachometer), GetParam().period);
    smc.SetSmc(kTachometer, 0x1234);
    EXPECT_EQ(smc.Smc(kTachometer), GetParam().period);
}

INSTANTIATE_TEST_SUITE_P(Xclk, VarrowSmcTachometer,
                         ::testing::Values(TachometerCase{0, 0, 3000, 2000000},
                                           TachometerCase{0x2, 0, 3000, 500000},
                                           TachometerCase{0x2, 0x100, 3000, 200000},
                                           TachometerCase{0xFD, 0xFEFF, 1500, 4000000},
                                           TachometerCase{0, 0, 0, 0}));

TEST(VarrowSmcThermal, ReferenceClockAndFanSpeedComeFromTheParameters)
{
    VarrowSimBoard smc(nlohmann::json::object({{"xclk_mhz", 27}, {"fan_rpm", 6000}}));
    EXPECT_EQ(smc.Smc(kTachometer), 270000u);
}

// The fan duties, modes and temperature limits are plain words.
TEST(VarrowSmcThermal, FanAndLimitRegistersArePlain)
{
    VarrowSimBoard smc;
    for (const std::uint32_t address : {0xC0300004u, 0xC0300008u, 0xC030000Cu, 0xC0300064u,
                                        0xC0300068u, 0xC030006Cu, 0xC0300070u, 0xC0300080u}) {
        smc.SetSmc(address, address ^ 0x5A5A5A5A);
        EXPECT_EQ(smc.Smc(address), address ^ 0x5A5A5A5A) << std::hex << address;
    }
}

}  // namespace
