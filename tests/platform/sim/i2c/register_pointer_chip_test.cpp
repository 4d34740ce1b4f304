// The register-pointer chip as a machine file puts it on a display line, driven by the test's
// I2C master: 8- and 16-bit registers, the pointer's wrap, an address nobody answers.
#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/eeprom_24cxx.h"
#include "pravik/platform/sim/i2c/register_pointer_chip.h"
#include "tests/platform/sim/sim_gpu_fixture.h"
#include "tests/support/i2c_master.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Status = I2CMaster::Status;

constexpr std::uint8_t kRegisterPointerChip = 0x98;

nlohmann::json ChipOnLine2()
{
    return {{"i2c",
             {{"2",
               {{"chips",
                 {{{"chip", "register_pointer"},
                   {"address", kRegisterPointerChip},
                   {"registers", {{"0x10", "0x5A"}, {"0xFF", "0x12"}, {"0x00", "0x34"}}}}}}}}}}};
}

TEST(RegisterPointerChip, RegistersOfEightAndSixteenBitsThroughTheMaster)
{
    SimGpu gpu(ChipOnLine2());
    sim::DisplayI2CLines& lines = gpu.Model().I2C();
    I2CMaster master(*lines.Line(2));
    sim::RegisterPointerChip* chip =
        lines.ChipAt<sim::RegisterPointerChip>(2, kRegisterPointerChip);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(lines.ChipAt<sim::Eeprom24Cxx>(2, kRegisterPointerChip), nullptr)
        << "a chip of another type";

    std::uint8_t byte = 0;
    ASSERT_EQ(master.Get8(kRegisterPointerChip, 0x10, &byte), Status::kAck);
    EXPECT_EQ(byte, 0x5A);
    EXPECT_EQ(TraceLines("line=2 S 98+ 10+ Sr 99+ r:5A P").size(), 1u);

    ASSERT_EQ(master.Set16(kRegisterPointerChip, 0x20, 0x1234, ByteOrder::kHighFirst),
              Status::kAck);
    EXPECT_EQ(chip->Register(0x20), 0x12);
    EXPECT_EQ(chip->Register(0x21), 0x34);
    ASSERT_EQ(master.Set16(kRegisterPointerChip, 0x30, 0x1234, ByteOrder::kLowFirst), Status::kAck);
    EXPECT_EQ(chip->Register(0x30), 0x34);
    EXPECT_EQ(chip->Register(0x31), 0x12);
    ASSERT_EQ(master.Set8(kRegisterPointerChip, 0x40, 0x77), Status::kAck);
    EXPECT_EQ(chip->Register(0x40), 0x77);

    std::uint16_t word = 0;
    ASSERT_EQ(master.Get16(kRegisterPointerChip, 0xFF, &word, ByteOrder::kHighFirst), Status::kAck);
    EXPECT_EQ(word, 0x1234) << "the pointer wraps from 0xFF to 0";
    ASSERT_EQ(master.Get16(kRegisterPointerChip, 0xFF, &word, ByteOrder::kLowFirst), Status::kAck);
    EXPECT_EQ(word, 0x3412);
}

TEST(RegisterPointerChip, AddressWithoutAChipAndLineFaultsComeBackAsTheirStatus)
{
    SimGpu gpu(ChipOnLine2());
    sim::DisplayI2CLine& line = *gpu.Model().I2C().Line(2);
    I2CMaster master(line);
    std::uint8_t byte = 0xEE;
    EXPECT_EQ(master.Get8(0x9A, 0x10, &byte), Status::kNak);
    EXPECT_EQ(byte, 0xEE);
    EXPECT_EQ(TraceLines("line=2 S 9A- P").size(), 1u);

    line.GetFaults().nakByte = 1;
    EXPECT_EQ(master.Set8(kRegisterPointerChip, 0x10, 0x01), Status::kNak);
    line.GetFaults().nakByte.reset();
    line.GetFaults().timeout = true;
    EXPECT_EQ(master.Write(kRegisterPointerChip, {0x10}), Status::kTimeout);
    EXPECT_EQ(master.Get8(kRegisterPointerChip, 0x10, &byte), Status::kTimeout);
    EXPECT_EQ(byte, 0xEE);
}

}  // namespace
}  // namespace pravik::test
