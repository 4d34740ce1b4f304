// The shared current-state block: the status field follows the lowest state whose control
// register allows it, beside plain bits.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/lowest_enabled_state.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

// Checks a status register with a computed field in bits 3:2. The field holds the index of the
// first state whose control register has the enable bit set, and it is worked out anew as those
// registers change. Bits outside the field keep what was written.
constexpr std::uint32_t kLowestEnabledStateStatus = 0x300;
constexpr std::uint32_t kStates[] = {0x310, 0x314, 0x318};
constexpr std::uint32_t kEnable = 1u << 10;

TEST(LowestEnabledStateBlock, TheFieldIsTheLowestAllowedState)
{
    SimGpu gpu;
    gpu.Model().AddBlock<sim::LowestEnabledState>(
        gpu.Model(),
        sim::LowestEnabledState::Layout{
            kLowestEnabledStateStatus, 2, 0x3, {kStates[0], kStates[1], kStates[2]}, kEnable});
    // Bits 3:2 are clear in 0xF0F3, so the field simply adds to it: state 1 gives 0xF0F7 and state
    // 2 gives 0xF0FB.
    gpu.Write(kLowestEnabledStateStatus, 0xF0F3);
    for (const std::uint32_t state : kStates) {
        gpu.Write(state, kEnable);
    }
    EXPECT_EQ(gpu.Read(kLowestEnabledStateStatus), 0xF0F3u) << "state 0; the other bits are plain";
    // What counts is bit 10, not a nonzero value, so 0x1 disallows state 0.
    gpu.Write(kStates[0], 0x1);
    EXPECT_EQ(gpu.Read(kLowestEnabledStateStatus), 0xF0F7u);
    gpu.Write(kStates[1], 0);
    EXPECT_EQ(gpu.Read(kLowestEnabledStateStatus), 0xF0FBu);
    gpu.Write(kStates[2], 0);
    EXPECT_EQ(gpu.Read(kLowestEnabledStateStatus), 0xF0FBu) << "none allowed: the last state";
    gpu.Write(kStates[1], kEnable);
    EXPECT_EQ(gpu.Read(kLowestEnabledStateStatus), 0xF0F7u);
}

}  // namespace
}  // namespace pravik::test
