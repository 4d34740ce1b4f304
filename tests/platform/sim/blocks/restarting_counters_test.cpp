// The shared restarting-counter block over a banked register set: a control write restarts the
// selected copy's counters only; every other access reaches the set as it is.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/restarting_counters.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kRestartingCountersSelect = 0x200;
constexpr std::uint32_t kRestartingCountersControl = 0x300;
constexpr std::uint32_t kCount = 0x304;
constexpr std::uint32_t kRestartingCountersOther = 0x308;

TEST(RestartingCountersBlock, AControlWriteRestartsTheSelectedCopysCounters)
{
    SimGpu gpu;
    sim::BankedRegisters bank(
        gpu.Model(), {kRestartingCountersSelect, kRestartingCountersControl, 3, 2, {0, 0x1}});
    const auto& counters = gpu.Model().AddBlock<sim::RestartingCounters>(
        bank, kRestartingCountersControl, std::vector{kCount});
    bank.Poke(0, kCount, 10);
    bank.Poke(1, kCount, 20);
    gpu.Write(kRestartingCountersSelect, 1);
    gpu.Write(kRestartingCountersOther, 5);
    EXPECT_EQ(gpu.Read(kCount), 20u);
    gpu.Write(kRestartingCountersControl, 0x1FFF000);
    EXPECT_EQ(gpu.Read(kCount), 0u);
    EXPECT_EQ(gpu.Read(kRestartingCountersControl), 0x1FFF000u);
    EXPECT_EQ(gpu.Read(kRestartingCountersOther), 5u) << "other registers are the set's";
    EXPECT_EQ(bank.Peek(0, kCount), 10u) << "the other copy counts on";
    EXPECT_EQ(counters.Restarts(), 1u);
}

}  // namespace
}  // namespace pravik::test
