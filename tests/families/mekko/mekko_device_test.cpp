// The Mekko device on a simulated board: built by device detection, its PLL and memory-
// controller index spaces, and its I2C engine's chunked transfers through the I2C exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/i2c_control.h"
#include "pravik/families/mekko/mekko_graphics_device.h"
#include "pravik/platform/sim/mekko/mekko_register_block.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/family_board.h"

namespace pravik::test {
namespace {

constexpr std::uint16_t kMekkoId = 0x7142;

// A 64 KB register BAR, images with a 27 MHz reference clock.
constexpr FamilyLayout kMekkoLayout = {"mekko_registers", 0x10000, kMekkoId, 2700, false};
using MekkoBoard = FamilyBoard<sim::MekkoRegisterBlock, CMekkoGraphicsDevice, kMekkoLayout>;

// A register-pointer chip at 0xE0 on line 1 (pin pair 0) whose register r holds r ^ 0xA5.
MekkoBoard BoardWithChip()
{
    MekkoBoard board;
    nlohmann::json registers = nlohmann::json::object();
    for (unsigned r = 0; r < 0x40; ++r) {
        registers[std::to_string(r)] = r ^ 0xA5u;
    }
    board.i2c = {
        {"1",
         {{"chips",
           {{{"chip", "register_pointer"}, {"address", "0xE0"}, {"registers", registers}}}}}}};
    return board;
}

TEST(MekkoDevice, DeviceDetectionBuildsItWithItsThreeControls)
{
    ASSERT_NE(BoardWithChip().Start(), 0u);
    CMekkoGraphicsDevice& device = MekkoBoard::Device();
    EXPECT_NE(device.GetI2CControl(), nullptr);
    EXPECT_NE(device.GetClockControl(), nullptr);
    EXPECT_NE(device.GetVoltageControl(), nullptr);
    EXPECT_EQ(LogLines("Reference Clock = 2700").size(), 1u);
    EXPECT_EQ(LogLines("CMekkoGraphicsDevice::ReadVBIOSFromROM() - done").size(), 1u);
    // The ROM clock was switched on and given back.
    EXPECT_EQ(MekkoBoard::Registers().PllRegisters().Read(0), 0u);
    const std::size_t accesses = TraceLines().size();
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(TraceLines().size(), accesses) << "a second Initialize touches nothing";
}

TEST(MekkoDevice, PllAndMemoryControllerIndexSpaces)
{
    ASSERT_NE(BoardWithChip().Start(), 0u);
    MekkoBoard::Registers().PllRegisters().Write(5, 0x1234);
    EXPECT_EQ(MekkoBoard::Device().ReadPLLReg32(5), 0x1234u);
    MekkoBoard::Device().WritePLLReg32(6, 0xABCD);
    EXPECT_EQ(MekkoBoard::Registers().PllRegisters().Read(6), 0xABCDu);
    EXPECT_EQ(RegisterWrites(2).back(), 0u) << "the index is left at 0";
    MekkoBoard::Device().WriteMCReg32(0x1234, 77);
    EXPECT_EQ(MekkoBoard::Registers().McRegisters().Read(0x1234), 77u);
    EXPECT_EQ(RegisterWrites(28).back(), 0xFF1234u);
    EXPECT_EQ(MekkoBoard::Device().ReadMCReg32(0x1234), 77u);
}

TEST(MekkoI2C, ALongWriteRunsInChunksAndAReadComesBack)
{
    const DeviceHandle handle = BoardWithChip().Start();
    ASSERT_NE(handle, 0u);
    std::vector<std::uint8_t> bytes = {0xE0, 0x00};
    for (std::uint8_t i = 0; i < 18; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(0x40 + i));
    }
    std::uint32_t status = 0;
    ASSERT_EQ(PRAVIK_I2C_SetData(handle, 20, bytes.data(), 0, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    // Two chunks: 16 bytes with START, 4 with STOP, START staying set.
    EXPECT_EQ(RegisterWrites(8015)[0] & 0xF01u, 0xF01u);
    EXPECT_EQ(RegisterWrites(8015)[1] & 0xF01u, 0x301u);
    EXPECT_EQ(MekkoBoard::Registers().PeekIndex(8014) & 0x103u, 0x103u);

    std::uint8_t pointer[] = {0xE0, 0x02};
    ASSERT_EQ(PRAVIK_I2C_SetData(handle, 2, pointer, 1, &status), PRAVIK_RESULT_OK);
    std::uint8_t read[3] = {};
    ASSERT_EQ(PRAVIK_I2C_GetData(handle, 0xE1, 3, read, 0, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(read[0], 0x42);
    EXPECT_EQ(read[2], 0x44);
}

// A chunk of START, address, two bytes and STOP runs for its 29 bit times at the line clock:
// the status reads busy alone until then, and done from its end on.
TEST(MekkoI2C, AChunkIsBusyForItsBitTimesAtTheLineClock)
{
    MekkoBoard board = BoardWithChip();
    board.block = {{"i2c_khz", 50}};
    ASSERT_NE(board.Start(), 0u);
    sim::MekkoRegisterBlock& registers = MekkoBoard::Registers();
    sim::VirtualClock& clock = sim::ActiveMachine()->Clock();
    for (const std::uint32_t byte : {0xE0u, 0x05u, 0x77u}) {
        registers.Write(8017 * 4, 4, byte);
    }
    registers.Write(8014 * 4, 4, 0x3);    // START and STOP on pin pair 0
    registers.Write(8015 * 4, 4, 0x201);  // an address byte first, three bytes
    registers.Write(8012 * 4, 4, 0x8);
    const std::uint64_t end = clock.Now() + (10 + 2 * 9 + 1) * 200;
    clock.Advance(end - 1 - clock.Now());
    EXPECT_EQ(registers.Read(8012 * 4, 4), 0x8u);
    EXPECT_EQ(clock.Now(), end);
    EXPECT_EQ(registers.Read(8012 * 4, 4), 0x1u);
    EXPECT_EQ(clock.Now(), end);
}

TEST(MekkoI2C, AnAbsentChipFailsEveryChunkAndReadsAllOnes)
{
    const DeviceHandle handle = BoardWithChip().Start();
    ASSERT_NE(handle, 0u);
    std::uint8_t read[20] = {};
    std::uint32_t status = 0;
    EXPECT_EQ(PRAVIK_I2C_GetData(handle, 0x51, 20, read, 0, &status), PRAVIK_RESULT_FAILED);
    I2CResult result = 0;
    EXPECT_FALSE(MekkoBoard::Device().GetI2CControl()->GetData(0x51, 20, read, kI2CWholeTransaction,
                                                               &result));
    EXPECT_EQ(result, kI2CResultNak);
    EXPECT_EQ(read[0], 0xFF);
    EXPECT_EQ(read[19], 0xFF);
    EXPECT_EQ(PRAVIK_I2C_SetLine(handle, 0), PRAVIK_RESULT_FAILED) << "no line selection";
}

TEST(MekkoI2C, TheClockChoosesItsMultiplierByRange)
{
    ASSERT_NE(BoardWithChip().Start(), 0u);
    CI2CControl& control = *MekkoBoard::Device().GetI2CControl();
    control.SetI2CClock(250);
    EXPECT_EQ(MekkoBoard::Registers().PeekIndex(8015) >> 24, 127u);
    control.SetI2CClock(251);
    EXPECT_EQ(MekkoBoard::Registers().PeekIndex(8015) >> 24, 32u);
    const std::uint32_t setup = MekkoBoard::Registers().PeekIndex(8015);
    EXPECT_EQ(control.SetI2CClock(401), 0u);
    EXPECT_EQ(control.SetI2CClock(0), 0u);
    EXPECT_EQ(MekkoBoard::Registers().PeekIndex(8015), setup);
}

TEST(MekkoI2C, TheTransferRoutinesRequestTheEngine)
{
    ASSERT_NE(BoardWithChip().Start(), 0u);
    CI2CControl& control = *MekkoBoard::Device().GetI2CControl();
    // Line 3, pin pair 3: line code 4, where no chip answers.
    std::uint8_t bytes[] = {0xE0, 0x01};
    EXPECT_EQ(control.WriteI2CData(bytes, 2, kI2CWholeTransaction), kI2CResultNak);
    EXPECT_EQ(RegisterWrites(8020).front() & 1u, 1u);
    EXPECT_EQ(RegisterWrites(8020).back() & 0x100u, 0x100u);
    EXPECT_EQ(MekkoBoard::Registers().PeekIndex(293), 0u) << "given back";
}

}  // namespace
}  // namespace pravik::test
