// The simulated thermal controller of the Varrow GPUs in the SMC's register space, reached through
// the pair 0x80/0x81: the die and array sensors' fields, the die capture and its restart, and the
// fan's tachometer counting the xclk the clock generator selects.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/fan_tachometer.h"
#include "pravik/platform/sim/blocks/temperature_sensors.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"
#include "pravik/platform/sim/varrow/varrow_thermal_blocks.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::Machine;
using pravik::sim::VarrowRegisterBlock;
using pravik::sim::VarrowThermalBlocks;
using pravik::test::SimGpu;

constexpr std::uint32_t kDieReadings = 0xC0300014;
constexpr std::uint32_t kDieCapture = 0xC0300018;
constexpr std::uint32_t kCaptureRestart = 0xC0300010;
constexpr std::uint32_t kTachometer = 0xC0300074;

class SmcThermal {
public:
    explicit SmcThermal(const nlohmann::json& params = nlohmann::json::object())
        : m_machine(Machine::FromJson(SimGpu::Description(params, "varrow_registers")))
    {
    }

    std::uint32_t Read(std::uint32_t address)
    {
        Bar(0x80, address);
        return static_cast<std::uint32_t>(m_machine->Memory().Read(SimGpu::kBar + 0x81 * 4, 4));
    }
    void Write(std::uint32_t address, std::uint32_t value)
    {
        Bar(0x80, address);
        Bar(0x81, value);
    }
    VarrowThermalBlocks& Blocks()
    {
        return pravik::sim::FindModel<VarrowRegisterBlock>(*m_machine, SimGpu::kBar)
            ->Blocks<VarrowThermalBlocks>();
    }

private:
    void Bar(std::uint32_t index, std::uint32_t value)
    {
        m_machine->Memory().Write(SimGpu::kBar + index * 4, 4, value);
    }

    std::unique_ptr<Machine> m_machine;
};

// Whole degrees in bits 17:9 and 8:0, the word's other bits plain; a negative temperature shows
// as its 9-bit two's complement.
TEST(VarrowSmcThermal, DieSensorsShowWholeDegreesInTheirFields)
{
    SmcThermal smc(nlohmann::json::object({{"temperature_c", 45}}));
    EXPECT_EQ(smc.Read(kDieReadings), (45u << 9) | 45u);
    smc.Write(kDieReadings, 0xFFFFFFFF);
    smc.Blocks().DieSensors().Set(VarrowThermalBlocks::kDie, 90.4);
    smc.Blocks().DieSensors().Set(VarrowThermalBlocks::kSecond, -1);
    EXPECT_EQ(smc.Read(kDieReadings), 0xFFFC0000u | (90u << 9) | 0x1FFu);
}

// Highest in bits 8:0, lowest in bits 24:16, half degrees; a write with bit 9 restarts both at the
// die temperature, one without leaves them.
TEST(VarrowSmcThermal, DieCaptureKeepsTheRangeUntilRestarted)
{
    SmcThermal smc;
    pravik::sim::TemperatureSensors& die = smc.Blocks().DieSensors();
    die.Set(VarrowThermalBlocks::kDie, 80);
    die.Set(VarrowThermalBlocks::kDie, 20.5);
    die.Set(VarrowThermalBlocks::kSecond, 99);
    EXPECT_EQ(smc.Read(kDieCapture), (41u << 16) | 160u);
    smc.Write(kCaptureRestart, 0);
    EXPECT_EQ(smc.Read(kDieCapture), (41u << 16) | 160u);
    smc.Write(kCaptureRestart, 1u << 9);
    EXPECT_EQ(smc.Read(kDieCapture), (41u << 16) | 41u);
    EXPECT_EQ(smc.Read(kCaptureRestart), 1u << 9);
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
    SmcThermal smc(nlohmann::json::object({{"temperature_c", 25}}));
    smc.Write(GetParam().address, 0xFF000FFF);
    smc.Blocks().ArraySensors().Set(GetParam().sensor, 100);
    EXPECT_EQ(smc.Read(GetParam().address), 0xFF190FFFu);
    smc.Blocks().ArraySensors().Set(GetParam().sensor, -0.25);
    EXPECT_EQ(smc.Read(GetParam().address), 0xFFFFFFFFu);
    const std::uint32_t neighbour = GetParam().address == 0xC0300300 ? 0xC030015C : 0xC0300300;
    EXPECT_EQ(smc.Read(neighbour), 100u << 12);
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

// The reference clock 27 MHz; the fixed xclk 10 MHz wins over the quarter bit.
TEST_P(VarrowSmcTachometer, CountsTheSelectedXclkPerRevolution)
{
    SmcThermal smc(nlohmann::json::object({{"fan_rpm", 3000}}));
    smc.Write(0xC05001A0, GetParam().quarter);
    smc.Write(0xC05001A4, GetParam().fixed);
    smc.Blocks().Tachometer().SetRpm(GetParam().rpm);
    EXPECT_EQ(smc.Read(kTachometer), GetParam().period);
    smc.Write(kTachometer, 0x1234);
    EXPECT_EQ(smc.Read(kTachometer), GetParam().period);
}

INSTANTIATE_TEST_SUITE_P(Xclk, VarrowSmcTachometer,
                         ::testing::Values(TachometerCase{0, 0, 3000, 540000},
                                           TachometerCase{0x2, 0, 3000, 135000},
                                           TachometerCase{0x2, 0x100, 3000, 200000},
                                           TachometerCase{0xFD, 0xFEFF, 1500, 1080000},
                                           TachometerCase{0, 0, 0, 0}));

TEST(VarrowSmcThermal, ReferenceClockAndFanSpeedComeFromTheParameters)
{
    SmcThermal smc(nlohmann::json::object({{"reference_clock", 10000}, {"fan_rpm", 6000}}));
    EXPECT_EQ(smc.Read(kTachometer), 1000000u);
}

// The fan duties, modes and temperature limits are plain words.
TEST(VarrowSmcThermal, FanAndLimitRegistersArePlain)
{
    SmcThermal smc;
    for (const std::uint32_t address : {0xC0300004u, 0xC0300008u, 0xC030000Cu, 0xC0300064u,
                                        0xC0300068u, 0xC030006Cu, 0xC0300070u, 0xC0300080u}) {
        smc.Write(address, address ^ 0x5A5A5A5A);
        EXPECT_EQ(smc.Read(address), address ^ 0x5A5A5A5A) << std::hex << address;
    }
}

}  // namespace
