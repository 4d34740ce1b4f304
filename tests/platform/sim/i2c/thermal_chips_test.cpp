// The LM63, ADT7473 and EMC2103 models on a display line: their quantities as the registers
// encode them, their identification, and their machine-file options.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/adt7473_monitor.h"
#include "pravik/platform/sim/i2c/emc2103_fan_controller.h"
#include "pravik/platform/sim/i2c/lm63_sensor.h"
#include "tests/platform/sim/sim_gpu_fixture.h"
#include "tests/support/i2c_master.h"

namespace pravik::test {
namespace {

using Status = I2CMaster::Status;

constexpr std::uint8_t kThermalChip = 0x98;

nlohmann::json ChipOnLine8(const std::string& name, const nlohmann::json& options = {})
{
    nlohmann::json chip = {{"chip", name}, {"address", kThermalChip}};
    if (options.is_object()) {
        chip.update(options);
    }
    return {{"i2c", {{"8", {{"chips", {chip}}}}}}};
}

// The bytes of registers read one pointer write each.
std::vector<std::uint8_t> Read(SimGpu& gpu, std::initializer_list<std::uint8_t> registers)
{
    I2CMaster master(*gpu.Model().I2C().Line(8));
    std::vector<std::uint8_t> bytes;
    for (const std::uint8_t reg : registers) {
        std::uint8_t value = 0;
        EXPECT_EQ(master.Get8(kThermalChip, reg, &value), Status::kAck);
        bytes.push_back(value);
    }
    return bytes;
}

struct Lm63Case {
    double celsius;
    std::uint8_t whole;
    std::uint8_t eighths;  // bits 7:5
};

TEST(Lm63Sensor, TemperatureTachometerAndIdentificationAsTheDatasheetEncodesThem)
{
    SimGpu gpu(ChipOnLine8("lm63", {{"fan_rpm", 2700}}));
    auto& chip = *gpu.Model().I2C().ChipAt<sim::Lm63Sensor>(8, kThermalChip);
    for (const Lm63Case& c : {Lm63Case{61.5, 61, 0x80}, Lm63Case{-10.25, 0xF5, 0xC0},
                              Lm63Case{0.125, 0, 0x20}, Lm63Case{200.0, 127, 0xE0}}) {
        chip.SetTemperature(c.celsius);
        EXPECT_EQ(Read(gpu, {0x01, 0x10}), (std::vector<std::uint8_t>{c.whole, c.eighths}))
            << c.celsius;
    }
    // 5400000 / 2700 = 2000 = 0x07D0; a standing fan reads 0xFFFF.
    EXPECT_EQ(Read(gpu, {0x46, 0x47, 0x4D, 0xFE, 0xFF}),
              (std::vector<std::uint8_t>{0xD0, 0x07, 0x17, 0x01, 0x41}));
    chip.SetFanRpm(0);
    EXPECT_EQ(Read(gpu, {0x46, 0x47}), (std::vector<std::uint8_t>{0xFF, 0xFF}));
}

TEST(Adt7473Monitor, RemoteDiodesInTheOffsetFormatWithQuartersAndFourTachometers)
{
    SimGpu gpu(ChipOnLine8("adt7473", {{"remote1_temperature", 70.75},
                                       {"remote2_temperature", -20.5},
                                       {"fan_rpm", {3000, 0, 1500}}}));
    // 70.75: 134 and quarters 3 (bits 3:2); -20.5: floor to -21 + 64 = 43 and quarters 2.
    EXPECT_EQ(Read(gpu, {0x25, 0x27, 0x77}), (std::vector<std::uint8_t>{134, 43, 0x8C}));
    // 5400000 / 3000 = 1800 = 0x0708; fan 2 stands; 5400000 / 1500 = 3600 = 0x0E10.
    EXPECT_EQ(Read(gpu, {0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x3D, 0x3E}),
              (std::vector<std::uint8_t>{0x08, 0x07, 0xFF, 0xFF, 0x10, 0x0E, 0x73, 0x41}));
    EXPECT_THROW(SimGpu(ChipOnLine8("adt7473", {{"fan_rpm", {1, 2, 3, 4, 5}}})), std::exception);
}

TEST(Emc2103FanController, TheTachometerReadingFollowsTheRangeAndEdgesOfItsConfiguration)
{
    SimGpu gpu(ChipOnLine8("emc2103", {{"fan_rpm", 2400}}));
    // Power-on 0x2B: edges 1, range 1: 2 * 2 * 3932160 / 4800 = 3276 = 0x0CCC.
    EXPECT_EQ(sim::Emc2103FanController::TachCountOf(2400, 0x2B), 3276);
    EXPECT_EQ(Read(gpu, {0x42, 0x4E, 0x4F, 0xFD, 0xFE}),
              (std::vector<std::uint8_t>{0x2B, 0x66, 0x60, 0x24, 0x5D}));
    // Range 0, edges 0: 3932160 / 4800 = 819.
    I2CMaster master(*gpu.Model().I2C().Line(8));
    ASSERT_EQ(master.Set8(kThermalChip, 0x42, 0x00), Status::kAck);
    EXPECT_EQ(Read(gpu, {0x4E, 0x4F}), (std::vector<std::uint8_t>{819 >> 5, (819 & 0x1F) << 3}));
    gpu.Model().I2C().ChipAt<sim::Emc2103FanController>(8, kThermalChip)->SetFanRpm(0);
    EXPECT_EQ(Read(gpu, {0x4E, 0x4F}), (std::vector<std::uint8_t>{0xFF, 0xF8}));
}

TEST(ThermalChips, RefuseOptionsTheyDoNotKnow)
{
    for (const char* name : {"lm63", "adt7473", "emc2103"}) {
        EXPECT_THROW(SimGpu(ChipOnLine8(name, {{"volts", 1.0}})), std::exception) << name;
    }
}

}  // namespace
}  // namespace pravik::test
