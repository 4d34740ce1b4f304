// The shared toggle-acknowledge block: the acknowledge bit follows the request's toggle, the
// copied bits come along, and a client that does not answer leaves the acknowledge alone.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/toggle_acknowledge.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::ToggleAcknowledge;

constexpr std::uint32_t kRequest = 0x1DC * 4;
constexpr std::uint32_t kAcknowledge = 0x1DD * 4;
constexpr ToggleAcknowledge::Layout kClient = {kRequest, 1u << 2, kAcknowledge, 1u << 0,
                                               0xFFu << 8};

TEST(ToggleAcknowledgeBlock, AcknowledgeFollowsTheToggleWithTheCopiedBits)
{
    SimGpu gpu;
    gpu.Model().AddBlock<ToggleAcknowledge>(gpu.Model(), kClient, true);
    gpu.Write(kAcknowledge, 0xF0000000);
    gpu.Write(kRequest, 0x00005804);
    EXPECT_EQ(gpu.Read(kAcknowledge), 0xF0005801u);
    EXPECT_EQ(gpu.Read(kRequest), 0x00005804u);
    gpu.WriteByMmPair(kRequest, 0x00007800);
    EXPECT_EQ(gpu.Read(kAcknowledge), 0xF0007800u);
}

TEST(ToggleAcknowledgeBlock, SilentClientNeverAcknowledges)
{
    SimGpu gpu;
    gpu.Model().AddBlock<ToggleAcknowledge>(gpu.Model(), kClient, false);
    gpu.Write(kRequest, 0x00005804);
    EXPECT_EQ(gpu.Read(kAcknowledge), 0u);
    EXPECT_EQ(gpu.Read(kRequest), 0x00005804u);
}

}  // namespace
}  // namespace pravik::test
