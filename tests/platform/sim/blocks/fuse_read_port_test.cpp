// The shared fuse read port: a start write reads the selected word and raises done; a write
// without the start bit drops done; the never fault keeps done low.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/fuse_read_port.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kControl = 0x110;
constexpr std::uint32_t kStatus = 0x11C;
constexpr std::uint32_t kData = 0x13C;
constexpr std::uint32_t kDone = 1u << 7;

sim::FuseReadPort& AddPort(SimGpu& gpu)
{
    return gpu.Model().AddBlock<sim::FuseReadPort>(
        gpu.Model(),
        sim::FuseReadPort::Layout{kControl, 1u << 2, kStatus, kDone, kData,
                                  {{1u << 7, 0}, {1u << 8, 1}}},
        std::vector<std::uint32_t>{0x11111111, 0x22222222});
}

TEST(FuseReadPortBlock, TheStartBitReadsTheSelectedWord)
{
    SimGpu gpu;
    sim::FuseReadPort& port = AddPort(gpu);
    gpu.Write(kStatus, 0x5);
    gpu.Write(kControl, 0x80);
    EXPECT_EQ(gpu.Read(kStatus), 0x5u);
    gpu.Write(kControl, 0x84);
    EXPECT_EQ(gpu.Read(kStatus), 0x85u);
    EXPECT_EQ(gpu.Read(kData), 0x11111111u);
    gpu.Write(kControl, 0x104);
    EXPECT_EQ(gpu.Read(kData), 0x22222222u);
    EXPECT_EQ(gpu.Read(kControl), 0x104u);
    gpu.Write(kControl, 0x100);
    EXPECT_EQ(gpu.Read(kStatus) & kDone, 0u);
    port.SetNever(true);
    gpu.Write(kControl, 0x84);
    EXPECT_EQ(gpu.Read(kStatus) & kDone, 0u);
}

}  // namespace
}  // namespace pravik::test
