// The SMBus exports over the simulated southbridge's host controllers: raw transfers, and a GPU
// that answers as an SMBus slave, detected once per address.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/i2c/register_pointer_chip.h"
#include "pravik/platform/sim/smbus/smbus_gpu_slave.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smbus_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint8_t kPlainSlave = 0x52;
constexpr std::uint8_t kGpu = 0x80;
constexpr std::uint8_t kUntouchedSmbusByte = 0xCA;

std::vector<std::string> LinesAfter(std::size_t mark, const std::string& containing)
{
    std::vector<std::string> lines = LogLines(containing);
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())));
    return lines;
}

sim::SmbusGpuSlave& GpuSlave()
{
    return *HostAt(kSmbusBase1).ChipAt<sim::SmbusGpuSlave>(kGpu);
}

TEST(SMBusExports, ByteTransfersReachTheSlaveOnTheHostController)
{
    Southbridge southbridge;
    southbridge.chips0 = {{{"chip", "register_pointer"}, {"address", kPlainSlave}}};
    InstallSouthbridge(southbridge);
    ASSERT_EQ(PRAVIK_SMBUS_ByteDataWrite(0, kPlainSlave, 0x10, 0xA5), PRAVIK_RESULT_OK);
    EXPECT_EQ(HostAt(kSmbusBase0).ChipAt<sim::RegisterPointerChip>(kPlainSlave)->Register(0x10), 0xA5);
    std::uint8_t data = kUntouchedSmbusByte;
    ASSERT_EQ(PRAVIK_SMBUS_ByteDataRead(0, kPlainSlave, 0x10, &data), PRAVIK_RESULT_OK);
    EXPECT_EQ(data, 0xA5);
    ASSERT_EQ(PRAVIK_SMBUS_ByteWrite(0, kPlainSlave, 0x10), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_SMBUS_ByteRead(0, kPlainSlave, &data), PRAVIK_RESULT_OK);
    EXPECT_EQ(data, 0xA5) << "the pointer set by the byte write";

    data = kUntouchedSmbusByte;
    EXPECT_EQ(PRAVIK_SMBUS_ByteRead(1, 0x54, &data), PRAVIK_RESULT_FAILED) << "no slave there";
    EXPECT_EQ(data, kUntouchedSmbusByte);
}

TEST(SMBusExports, AMissingControllerAndBytesOutOfRangeAreRefused)
{
    Southbridge southbridge;
    InstallSouthbridge(southbridge);
    std::uint8_t data = kUntouchedSmbusByte;
    const std::size_t errors = LogLines("PRAVIK_SMBUS").size();
    EXPECT_EQ(PRAVIK_SMBUS_ByteRead(2, kPlainSlave, &data), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SMBUS_ByteRead(0x102, kPlainSlave, &data), PRAVIK_RESULT_FAILED);
    std::array<std::uint8_t, 4> block{};
    EXPECT_EQ(PRAVIK_SMBUS_BlockWrite(0, kPlainSlave, 1, block.data(), 256), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SMBUS_ByteDataWrite(0, 0x1D2, 1, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(data, kUntouchedSmbusByte);
    EXPECT_THAT(LinesAfter(errors, "PRAVIK_SMBUS"),
                ElementsAre("(Error) PRAVIK_SMBUS_ByteRead : CSMBUSManager::GetSMBUS() : index out of range",
                            "(Error) PRAVIK_ERROR : PRAVIK_SMBUS_ByteRead() - bus 0x102 is no byte",
                            "(Error) PRAVIK_ERROR : PRAVIK_SMBUS_BlockWrite() - count 0x100 is no byte",
                            "(Error) PRAVIK_ERROR : PRAVIK_SMBUS_ByteDataWrite() - address 0x1D2 is no byte"));
}

TEST(SMBusExports, WithoutASouthbridgeTransfersFailSilentlyAndNoGpuIsFound)
{
    InstallWithoutSouthbridge();
    std::uint8_t data = kUntouchedSmbusByte;
    EXPECT_EQ(PRAVIK_SMBUS_ByteRead(0, kPlainSlave, &data), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SMBUS_DetectGPU(kGpu), PRAVIK_RESULT_FAILED);
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_SMBUS_MMRegRead32(kGpu, 0, &value), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("PRAVIK_SMBUS"),
                ElementsAre("(Warning) PRAVIK_SMBUS_MMRegRead32 : SMBUS slave not availble.at addr = 0x80"));
}

TEST(SMBusExports, AGpuOnTheSecondControllerIsFoundOnceAndReachedByRegister)
{
    Southbridge southbridge;
    southbridge.chips1 = {{{"chip", "smbus_gpu"}, {"address", kGpu}, {"registers", {{"0x1234", "0xDEADBEEF"}}}}};
    InstallSouthbridge(southbridge);
    std::uint32_t value = 0xCAFE;
    EXPECT_EQ(PRAVIK_SMBUS_MMRegRead32(kGpu, 0x1234, &value), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("PRAVIK_SMBUS"),
                ElementsAre("(Error) PRAVIK_SMBUS_MMRegRead32 : PRAVIK_SMBUS_Detect() must be called first."));

    ASSERT_EQ(PRAVIK_SMBUS_DetectGPU(kGpu), PRAVIK_RESULT_OK) << "an early register access is no detection";
    const std::size_t mark = SmbusTraceMark();
    EXPECT_EQ(PRAVIK_SMBUS_DetectGPU(kGpu), PRAVIK_RESULT_OK);
    EXPECT_THAT(SmbusSince(mark), IsEmpty()) << "answered from the first detection";

    ASSERT_EQ(PRAVIK_SMBUS_MMRegRead32(kGpu, 0x1234, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xDEADBEEFu);
    ASSERT_EQ(PRAVIK_SMBUS_MMRegWrite32(kGpu, 0xABCDEF, 0x01020304), PRAVIK_RESULT_OK);
    EXPECT_EQ(GpuSlave().Register(0xABCDEF), 0x01020304u);
    EXPECT_THAT(SmbusSince(mark, "block_"),
                ElementsAre("block_write address=0x80 command=0x1 count=0x4",
                            "block_read address=0x80 command=0x3 count=0x4 returned=0x4",
                            "block_write address=0x80 command=0x1 count=0x4",
                            "block_write address=0x80 command=0x2 count=0x4"));

    EXPECT_EQ(PRAVIK_SMBUS_MMRegWrite32(kGpu, 0x1000000, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(GpuSlave().Register(0), 0u);
}

TEST(SMBusExports, OneControllerWithoutAGpuLogsTheFailedSecondProbeOnce)
{
    Southbridge southbridge;
    southbridge.deviceId = 0x4372;
    southbridge.revision = 0x30;
    southbridge.configWords = {{"0x10", kSmbusBase0 | 0x1}};
    InstallSouthbridge(southbridge);
    EXPECT_EQ(PRAVIK_SMBUS_DetectGPU(kGpu), PRAVIK_RESULT_FAILED);
    const std::size_t mark = SmbusTraceMark();
    EXPECT_EQ(PRAVIK_SMBUS_DetectGPU(kGpu), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(SmbusSince(mark), IsEmpty());
    EXPECT_THAT(LogLines("PRAVIK_SMBUS"),
                ElementsAre("(Error) PRAVIK_SMBUS_DetectGPU : Exception - CSMBUSManager::GetSMBUS() : "
                            "index out of range"));
}

}  // namespace
}  // namespace pravik::test
