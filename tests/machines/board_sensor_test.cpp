// The board sensor chips of the shipped machines through the thermal exports: on the Farvale
// machine the second board carries an LM64 on display line 8, the third an EMC2103 there, which
// takes over its fan; the current monitors each family builds answer on the boards that carry
// them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_thermal.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/i2c/emc2103_thermal_sensor.h"
#include "pravik/platform/sim/i2c/lm64_sensor.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/family_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint16_t kLm64Board = 0x6760;
constexpr std::uint16_t kEmc2103Board = 0x6700;
constexpr std::uint32_t kSensorLine = 8;
constexpr std::uint8_t kLm64 = 0x30;
constexpr std::uint8_t kEmc2103 = 0x5C;

// The detection kinds of PRAVIK_VCTF_DetectThermalControlDevice.
constexpr std::uint32_t kLm64Kind = 4;
constexpr std::uint32_t kLm6xKind = 5;
constexpr std::uint32_t kEmc2103Kind = 6;

// The EMC2103's fan setting, fan configuration, its second one and LUT configuration.
constexpr std::uint8_t kFanSetting = 0x40;
constexpr std::uint8_t kFanConfiguration = 0x42;
constexpr std::uint8_t kFanConfiguration2 = 0x43;
constexpr std::uint8_t kLutConfiguration = 0x50;

class FarvaleBoardSensors : public testing::Test {
protected:
    void SetUp() override
    {
        std::ifstream in(MachineFile("farvale"));
        m_machine = nlohmann::json::parse(in);
        ASSERT_NE(StartMachine(m_machine), 0u);
    }

    // The chip at the address of the sensor line of the GPU with the id.
    template <class Chip>
    Chip& ChipOf(std::uint16_t id, std::uint8_t address) const
    {
        for (const nlohmann::json& function : m_machine["pci"]) {
            if (std::stoul(function["device_id"].get<std::string>(), nullptr, 16) != id) {
                continue;
            }
            for (const nlohmann::json& bar : function.value("bars", nlohmann::json::array())) {
                if (bar.value("model", "") == "farvale_registers") {
                    const auto base = std::stoull(bar["address"].get<std::string>(), nullptr, 16);
                    sim::GpuRegisterModel* gpu = sim::FindGpuRegisters(*sim::ActiveMachine(), base);
                    if (Chip* chip = gpu->I2C().ChipAt<Chip>(kSensorLine, address)) {
                        return *chip;
                    }
                }
            }
        }
        throw std::logic_error("no such chip on the machine");
    }

    nlohmann::json m_machine;
};

// Found at 0x30, the chip is an LM64 and an LM6x; the remote reading is its diode's, above the
// die's; the fan stays the GPU's own, which the chip does not drive.
TEST_F(FarvaleBoardSensors, TheLm64AnswersTheRemoteTemperature)
{
    const DeviceHandle handle = StartedDeviceWithId(kLm64Board);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, kLm64Kind), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, kLm6xKind), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, kEmc2103Kind), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("Detected LM64 on DDC line  8").size(), 1u);

    double degrees = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 61.5);
    ChipOf<sim::Lm64Sensor>(kLm64Board, kLm64).SetTemperature(-0.875);
    ASSERT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 45.0) << "the die's reading is the larger";

    std::uint32_t rpm = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_OK);
    EXPECT_EQ(rpm, 1900u) << "the GPU's tachometer, not the chip's 2400";
}

// The EMC2103 gives the remote temperature, the fan's speed and its duty, and switches its
// automatic fan curve off and on again in its three registers.
TEST_F(FarvaleBoardSensors, TheEmc2103DrivesTheFan)
{
    const DeviceHandle handle = StartedDeviceWithId(kEmc2103Board);
    ASSERT_NE(handle, 0u);
    auto& chip = ChipOf<sim::Emc2103ThermalSensor>(kEmc2103Board, kEmc2103);
    EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, kEmc2103Kind), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_DetectThermalControlDevice(handle, kLm6xKind), PRAVIK_RESULT_FAILED);
    double degrees = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &degrees), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(degrees, 58.25);

    std::uint32_t rpm = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_OK);
    EXPECT_EQ(rpm, 2700u);
    chip.SetFanRpm(1800);
    ASSERT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_OK);
    EXPECT_EQ(rpm, 1800u);

    ASSERT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, 50), PRAVIK_RESULT_OK);
    EXPECT_EQ(chip.Register(kFanSetting), 127);
    std::uint8_t speed = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanSpeed(handle, &speed), PRAVIK_RESULT_OK);
    EXPECT_EQ(speed, 49);

    // At power-on the curve is off (manual, which the export reports as 0).
    std::uint32_t automatic = 1;
    ASSERT_EQ(PRAVIK_VCTF_GetManualFanSpeedControl(handle, &automatic), PRAVIK_RESULT_OK);
    EXPECT_EQ(automatic, 0u);
    ASSERT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(chip.Register(kLutConfiguration) & 0x20, 0x20);
    EXPECT_EQ(chip.Register(kFanConfiguration) & 0x80, 0x80);
    EXPECT_EQ(chip.Register(kFanConfiguration2) & 0x40, 0x40);
    ASSERT_EQ(PRAVIK_VCTF_GetManualFanSpeedControl(handle, &automatic), PRAVIK_RESULT_OK);
    EXPECT_EQ(automatic, 1u);
    ASSERT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(chip.Register(kLutConfiguration) & 0x20, 0);
    EXPECT_EQ(chip.Register(kFanConfiguration) & 0x80, 0);
    EXPECT_EQ(chip.Register(kFanConfiguration2) & 0x40, 0);
}

struct MonitorCase {
    const char* name;
    const char* machine;
    std::uint16_t board;
    std::uint32_t capability;  // of PRAVIK_VCTF_QueryCurrentControlCapability
    double amperes;            // of source 0
};

class ShippedCurrentMonitor : public testing::TestWithParam<MonitorCase> {};

// Found and read: its own capability answers 0, another one does not.
TEST_P(ShippedCurrentMonitor, AnswersOnTheBoardThatCarriesIt)
{
    std::ifstream in(MachineFile(GetParam().machine));
    ASSERT_NE(StartMachine(nlohmann::json::parse(in)), 0u);
    const DeviceHandle handle = StartedDeviceWithId(GetParam().board);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, GetParam().capability),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_QueryCurrentControlCapability(handle, 2), PRAVIK_RESULT_NOT_SUPPORTED)
        << "no L6788A";
    double amperes = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetCurrent(handle, &amperes, 0), PRAVIK_RESULT_OK);
    EXPECT_NEAR(amperes, GetParam().amperes, 1e-3);
}

// The ADS1112's input 2 holds 1.25 V; the CHL8214 reads 42 A from 0x8F; the telemetry regulator's
// 20 A read back as code 103 (20 x 124 / 24, rounded down) x 24 / 124 x 1.32; the Morvane's
// VT1556M reports output code 100, through a sense divisor of 549 at gain 1.
INSTANTIATE_TEST_SUITE_P(Boards, ShippedCurrentMonitor,
                         testing::Values(MonitorCase{"TamselAds1112", "tamsel", 0x6880, 1, 1.25},
                                         MonitorCase{"QuistChl8214", "farvale", 0x6720, 3, 42.0},
                                         MonitorCase{"NambreTelemetry", "farvale", 0x6760, 8,
                                                     103 * 24 * 1.32 / 124},
                                         MonitorCase{"MorvaneVt1556", "farvale", 0x6700, 4,
                                                     100 * 100000.0 / (256 * 549)}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pravik::test
