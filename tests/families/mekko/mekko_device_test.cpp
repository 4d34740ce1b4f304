// The Mekko device on a simulated board: built by device detection, its PLL and memory-
// controller index spaces, and its I2C engine's chunked transfers through the I2C exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/i2c_control.h"
#include "pravik/families/mekko/mekko_graphics_device.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/mekko/mekko_register_block.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/ravo/ravo_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint16_t kMekkoId = 0x7142;

// A register-pointer chip at 0xE0 on line 1 (pin pair 0) whose register r holds r ^ 0xA5.
RavoBoard MekkoBoard()
{
    RavoBoard board = StandardRavoBoard(kMekkoId);
    board.model = "mekko_registers";
    nlohmann::json registers = nlohmann::json::object();
    for (unsigned r = 0; r < 0x40; ++r) {
        registers[std::to_string(r)] = r ^ 0xA5u;
    }
    board.i2c = {{"1",
                  {{"chips",
                    {{{"chip", "register_pointer"}, {"address", "0xE0"}, {"registers", registers}}}}}}};
    return board;
}

CMekkoGraphicsDevice& Device()
{
    auto* device = dynamic_cast<CMekkoGraphicsDevice*>(CTool::Instance().GetDevice(0));
    if (device == nullptr) {
        throw std::logic_error("device 0 is not a Mekko device");
    }
    return *device;
}

sim::MekkoRegisterBlock& Registers()
{
    return *sim::FindModel<sim::MekkoRegisterBlock>(*sim::ActiveMachine(), kRavoRegisterBar);
}

TEST(MekkoDevice, DeviceDetectionBuildsItWithItsThreeControls)
{
    ASSERT_NE(StartRavo(MekkoBoard()), 0u);
    CMekkoGraphicsDevice& device = Device();
    EXPECT_NE(device.GetI2CControl(), nullptr);
    EXPECT_NE(device.GetClockControl(), nullptr);
    EXPECT_NE(device.GetVoltageControl(), nullptr);
    EXPECT_EQ(LogLines("Reference Clock = 2700").size(), 1u);
    EXPECT_EQ(LogLines("CMekkoGraphicsDevice::ReadVBIOSFromROM() - done").size(), 1u);
    // The ROM clock was switched on and given back.
    EXPECT_EQ(Registers().PllRegisters().Read(0), 0u);
    const std::size_t accesses = TraceLines().size();
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(TraceLines().size(), accesses) << "a second Initialize touches nothing";
}

TEST(MekkoDevice, PllAndMemoryControllerIndexSpaces)
{
    ASSERT_NE(StartRavo(MekkoBoard()), 0u);
    Registers().PllRegisters().Write(5, 0x1234);
    EXPECT_EQ(Device().ReadPLLReg32(5), 0x1234u);
    Device().WritePLLReg32(6, 0xABCD);
    EXPECT_EQ(Registers().PllRegisters().Read(6), 0xABCDu);
    EXPECT_EQ(RegisterWrites(2).back(), 0u) << "the index is left at 0";
    Device().WriteMCReg32(0x1234, 77);
    EXPECT_EQ(Registers().McRegisters().Read(0x1234), 77u);
    EXPECT_EQ(RegisterWrites(28).back(), 0xFF1234u);
    EXPECT_EQ(Device().ReadMCReg32(0x1234), 77u);
}

TEST(MekkoI2C, ALongWriteRunsInChunksAndAReadComesBack)
{
    const DeviceHandle handle = StartRavo(MekkoBoard());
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
    EXPECT_EQ(Registers().PeekIndex(8014) & 0x103u, 0x103u);

    std::uint8_t pointer[] = {0xE0, 0x02};
    ASSERT_EQ(PRAVIK_I2C_SetData(handle, 2, pointer, 1, &status), PRAVIK_RESULT_OK);
    std::uint8_t read[3] = {};
    ASSERT_EQ(PRAVIK_I2C_GetData(handle, 0xE1, 3, read, 0, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(read[0], 0x42);
    EXPECT_EQ(read[2], 0x44);
}

TEST(MekkoI2C, AnAbsentChipFailsEveryChunkAndReadsAllOnes)
{
    const DeviceHandle handle = StartRavo(MekkoBoard());
    ASSERT_NE(handle, 0u);
    std::uint8_t read[20] = {};
    std::uint32_t status = 0;
    EXPECT_EQ(PRAVIK_I2C_GetData(handle, 0x51, 20, read, 0, &status), PRAVIK_RESULT_FAILED);
    I2CResult result = 0;
    EXPECT_FALSE(Device().GetI2CControl()->GetData(0x51, 20, read, kI2CWholeTransaction, &result));
    EXPECT_EQ(result, kI2CResultNak);
    EXPECT_EQ(read[0], 0xFF);
    EXPECT_EQ(read[19], 0xFF);
    EXPECT_EQ(PRAVIK_I2C_SetLine(handle, 0), PRAVIK_RESULT_FAILED) << "no line selection";
}

TEST(MekkoI2C, TheClockChoosesItsMultiplierByRange)
{
    ASSERT_NE(StartRavo(MekkoBoard()), 0u);
    CI2CControl& control = *Device().GetI2CControl();
    control.SetI2CClock(250);
    EXPECT_EQ(Registers().PeekIndex(8015) >> 24, 127u);
    control.SetI2CClock(251);
    EXPECT_EQ(Registers().PeekIndex(8015) >> 24, 32u);
    const std::uint32_t setup = Registers().PeekIndex(8015);
    EXPECT_EQ(control.SetI2CClock(401), 0u);
    EXPECT_EQ(control.SetI2CClock(0), 0u);
    EXPECT_EQ(Registers().PeekIndex(8015), setup);
}

TEST(MekkoI2C, TheTransferRoutinesRequestTheEngine)
{
    ASSERT_NE(StartRavo(MekkoBoard()), 0u);
    CI2CControl& control = *Device().GetI2CControl();
    // Line 3, pin pair 3: line code 4, where no chip answers.
    std::uint8_t bytes[] = {0xE0, 0x01};
    EXPECT_EQ(control.WriteI2CData(bytes, 2, kI2CWholeTransaction), kI2CResultNak);
    EXPECT_EQ(RegisterWrites(8020).front() & 1u, 1u);
    EXPECT_EQ(RegisterWrites(8020).back() & 0x100u, 0x100u);
    EXPECT_EQ(Registers().PeekIndex(293), 0u) << "given back";
}

}  // namespace
}  // namespace pravik::test
