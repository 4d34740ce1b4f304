// The shared counter-restart block: a control register whose writes zero the counts another
// block holds, here banked copies of which the select register picks the one writes reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/counter_restart.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::BankedRegisters;
using sim::CounterRestart;

// A restart block is tied to a bank of two register copies and given the offsets of the registers
// that are counts. A write to its control register zeroes those offsets in the copies that the
// bank's select register opens to writes. The tests fill the bank directly, choose copies through
// the select, write the control and look at what was zeroed and what was kept.
constexpr std::uint32_t kCounterRestartSelect =
    0x100;  // copy in bits 1:0, copies written in bits 7:4
constexpr std::uint32_t kCounterRestartControl = 0x200;
constexpr std::uint32_t kCounts = 0x204;
constexpr std::uint32_t kCounterRestartOther = 0x20C;

// The restart block takes a reference to counts, so counts must be declared before it.
struct Monitor {
    SimGpu gpu;
    BankedRegisters& counts = gpu.Model().AddBlock<BankedRegisters>(
        gpu.Model(),
        BankedRegisters::Layout{kCounterRestartSelect, kCounts, 3, 2, {0, 0x3}, {4, 0x3}});
    // The bank has three registers but only the first two are listed as counts, which leaves 0x20C
    // as a check that nothing else is zeroed.
    CounterRestart& restart =
        gpu.Model().AddBlock<CounterRestart>(gpu.Model(), kCounterRestartControl, counts,
                                             std::vector<std::uint32_t>{kCounts, kCounts + 4});
};

TEST(CounterRestart, AWriteZeroesTheCountsOfTheCopiesWritesReach)
{
    Monitor monitor;
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
        for (std::uint32_t offset = kCounts; offset <= kCounts + 8; offset += 4) {
            monitor.counts.Poke(copy, offset, 7);
        }
    }
    // The write field holds 2, which is 0b10 and so copy 1 alone.
    monitor.gpu.Write(kCounterRestartSelect, 0x21);  // reads copy 1, writes reach copy 1
    monitor.gpu.Write(kCounterRestartControl, 0x1234);
    EXPECT_EQ(monitor.gpu.Read(kCounterRestartControl), 0x1234u) << "a plain register otherwise";
    EXPECT_EQ(monitor.counts.Peek(1, kCounts), 0u);
    EXPECT_EQ(monitor.counts.Peek(1, kCounts + 4), 0u);
    EXPECT_EQ(monitor.counts.Peek(1, kCounts + 8), 7u) << "not one of the counts";
    EXPECT_EQ(monitor.counts.Peek(0, kCounts), 7u) << "a copy writes do not reach";
    // The write field is now 3, so both copies are reached. Copy 0 still held 7 until the next
    // write.
    monitor.gpu.Write(kCounterRestartSelect, 0x30);
    monitor.gpu.Write(kCounterRestartControl, monitor.gpu.Read(kCounterRestartControl));
    EXPECT_EQ(monitor.counts.Peek(0, kCounts + 4), 0u) << "rewriting the same value restarts";
}

TEST(CounterRestart, CountsItsBlockDoesNotServeAreRefused)
{
    SimGpu gpu;
    // With two registers this bank ends at 0x208, so 0x20C is outside it and cannot be a count.
    auto& counts = gpu.Model().AddBlock<BankedRegisters>(
        gpu.Model(),
        BankedRegisters::Layout{kCounterRestartSelect, kCounts, 2, 2, {0, 0x3}, {4, 0x3}});
    EXPECT_THROW(CounterRestart(gpu.Model(), kCounterRestartControl, counts,
                                {kCounts, kCounterRestartOther}),
                 std::invalid_argument);
}

}  // namespace
}  // namespace pravik::test
