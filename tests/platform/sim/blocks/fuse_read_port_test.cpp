// The shared fuse read port: a start write reads the selected word and raises done; a write
// without the start bit drops done; the never fault keeps done low.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/fuse_read_port.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

// A fuse port holding two words is driven through its control register, and the test follows the
// done bit in the status register and the word in the data register. The steps build on each
// other, since each control write starts from the state the last one left.
constexpr std::uint32_t kFuseReadPortControl = 0x110;
constexpr std::uint32_t kFuseReadPortStatus = 0x11C;
constexpr std::uint32_t kFuseReadPortData = 0x13C;
constexpr std::uint32_t kFuseReadPortDone = 1u << 7;

// Control bit 2 starts a read. Bit 7 selects word 0 and bit 8 selects word 1.
sim::FuseReadPort& AddPort(SimGpu& gpu)
{
    return gpu.Model().AddBlock<sim::FuseReadPort>(
        gpu.Model(),
        sim::FuseReadPort::Layout{kFuseReadPortControl,
                                  1u << 2,
                                  kFuseReadPortStatus,
                                  kFuseReadPortDone,
                                  kFuseReadPortData,
                                  {{1u << 7, 0}, {1u << 8, 1}}},
        std::vector<std::uint32_t>{0x11111111, 0x22222222});
}

TEST(FuseReadPortBlock, TheStartBitReadsTheSelectedWord)
{
    SimGpu gpu;
    sim::FuseReadPort& port = AddPort(gpu);
    // Other status bits are set first to show that done is merged in: 0x5 becomes 0x85.
    gpu.Write(kFuseReadPortStatus, 0x5);
    // This selects word 0 without starting, so done stays low.
    gpu.Write(kFuseReadPortControl, 0x80);
    EXPECT_EQ(gpu.Read(kFuseReadPortStatus), 0x5u);
    gpu.Write(kFuseReadPortControl, 0x84);
    EXPECT_EQ(gpu.Read(kFuseReadPortStatus), 0x85u);
    EXPECT_EQ(gpu.Read(kFuseReadPortData), 0x11111111u);
    gpu.Write(kFuseReadPortControl, 0x104);
    EXPECT_EQ(gpu.Read(kFuseReadPortData), 0x22222222u);
    EXPECT_EQ(gpu.Read(kFuseReadPortControl), 0x104u);
    // Done is still up from the read before, so this shows that dropping the start bit clears it.
    gpu.Write(kFuseReadPortControl, 0x100);
    EXPECT_EQ(gpu.Read(kFuseReadPortStatus) & kFuseReadPortDone, 0u);
    port.SetNever(true);
    gpu.Write(kFuseReadPortControl, 0x84);
    EXPECT_EQ(gpu.Read(kFuseReadPortStatus) & kFuseReadPortDone, 0u);
}

}  // namespace
}  // namespace pravik::test
