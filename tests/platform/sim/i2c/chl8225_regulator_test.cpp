// The CHL8225 regulator on a display line: its voltage as the VID code, the override that lets
// a written VID drive the output, its machine-file options.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chl8225_regulator.h"
#include "tests/platform/sim/sim_gpu_fixture.h"
#include "tests/support/i2c_master.h"

namespace pravik::test {
namespace {

using Status = I2CMaster::Status;
using sim::Chl8225Regulator;

constexpr std::uint8_t kChl8225RegulatorChip = 0x70;

nlohmann::json RegulatorOnLine8(const nlohmann::json& options = nlohmann::json::object())
{
    nlohmann::json chip = {{"chip", "chl8225"}, {"address", kChl8225RegulatorChip}};
    chip.update(options);
    return {{"i2c", {{"8", {{"chips", {chip}}}}}}};
}

struct CodeCase {
    double volts;
    std::uint8_t code;

    friend void PrintTo(const CodeCase& test, std::ostream* out) { *out << test.volts << " V"; }
};

class Chl8225Code : public testing::TestWithParam<CodeCase> {};

TEST_P(Chl8225Code, TheVIDRegisterReadsTheOutputsCode)
{
    SimGpu gpu(RegulatorOnLine8());
    gpu.Model()
        .I2C()
        .ChipAt<Chl8225Regulator>(8, kChl8225RegulatorChip)
        ->SetVolts(GetParam().volts);
    I2CMaster master(*gpu.Model().I2C().Line(8));
    std::uint8_t code = 0;
    ASSERT_EQ(master.Get8(kChl8225RegulatorChip, Chl8225Regulator::kVidRegister, &code),
              Status::kAck);
    EXPECT_EQ(code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Voltages, Chl8225Code,
                         testing::Values(CodeCase{0.3125, 1}, CodeCase{1.2, 143},
                                         CodeCase{1.9, 255}, CodeCase{1.2030, 143},
                                         CodeCase{0.2, 0}, CodeCase{2.5, 255}));

TEST(Chl8225Regulator, AWrittenVIDDrivesTheOutputOnlyUnderOverride)
{
    SimGpu gpu(RegulatorOnLine8({{"volts", 1.0}}));
    Chl8225Regulator& chip = *gpu.Model().I2C().ChipAt<Chl8225Regulator>(8, kChl8225RegulatorChip);
    I2CMaster master(*gpu.Model().I2C().Line(8));
    std::uint8_t id = 0;
    ASSERT_EQ(master.Get8(kChl8225RegulatorChip, Chl8225Regulator::kManufacturerIdRegister, &id),
              Status::kAck);
    EXPECT_EQ(id, 0x03);
    ASSERT_EQ(master.Set8(kChl8225RegulatorChip, Chl8225Regulator::kVidRegister, 143),
              Status::kAck);
    EXPECT_DOUBLE_EQ(chip.Volts(), 1.0);
    ASSERT_EQ(master.Set8(kChl8225RegulatorChip, Chl8225Regulator::kOverrideRegister, 0x40),
              Status::kAck);
    EXPECT_DOUBLE_EQ(chip.Volts(), 1.2);
    ASSERT_EQ(master.Set8(kChl8225RegulatorChip, Chl8225Regulator::kVidRegister, 1), Status::kAck);
    EXPECT_DOUBLE_EQ(chip.Volts(), 0.3125);
}

TEST(Chl8225Regulator, RefusesOptionsItDoesNotKnow)
{
    EXPECT_THROW(SimGpu(RegulatorOnLine8({{"volts", "high"}})), std::exception);
    EXPECT_THROW(SimGpu(RegulatorOnLine8({{"amps", 3}})), std::exception);
}

}  // namespace
}  // namespace pravik::test
