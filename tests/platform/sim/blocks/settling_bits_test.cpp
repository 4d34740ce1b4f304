// The shared settling-bits block: when a status register's bits settle, and again after a
// write.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "pravik/platform/sim/blocks/settling_bits.h"
#include "pravik/platform/sim/virtual_clock.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::SettlingBits;

// Polls a status register through the simulated GPU while virtual time advances, and notes the
// first poll that shows bit 0 set. One test gives each delay a fresh GPU; the other keeps a single
// GPU, so each result there depends on the reads made before it.
constexpr std::uint32_t kSettlingBitsStatus = 0x700;
constexpr SettlingBits::Layout kIdleBit{kSettlingBitsStatus, 0x1, 0x1};
constexpr std::uint32_t kSettlingBitsPolls = 20;

// The first of kSettlingBitsPolls reads (each 100 ticks later) that shows the bit settled.
std::optional<std::uint32_t> FirstSettled(SimGpu& gpu)
{
    for (std::uint32_t poll = 0; poll < kSettlingBitsPolls; ++poll) {
        // Time moves before the read, so poll n reads (n + 1) * 100 ticks after the call.
        gpu.Clock().Advance(100);
        if ((gpu.Read(kSettlingBitsStatus) & 0x1) != 0) {
            return poll;
        }
    }
    return std::nullopt;
}

TEST(SettlingBitsBlock, TheBitsSettleAfterTheirReadsAndTime)
{
    struct Case {
        sim::HandshakeDelay delay;
        std::optional<std::uint32_t> first;
    };
    // Both limits must be met: {0, 450} shows at poll 4, read at 500 ticks, while {5, 250} still
    // waits for five busy reads although its time is up at poll 2.
    for (const Case& test :
         {Case{{0, 0}, 0}, Case{{3, 0}, 3}, Case{{0, 450}, 4}, Case{{5, 250}, 5}}) {
        SimGpu gpu;
        gpu.Model().AddBlock<SettlingBits>(gpu.Model(), gpu.Clock(), kIdleBit, test.delay);
        EXPECT_EQ(FirstSettled(gpu), test.first) << test.delay.reads << " " << test.delay.ticks;
    }
}

TEST(SettlingBitsBlock, AWriteUnsettlesThemAndKeepsTheOtherBits)
{
    SimGpu gpu;
    auto& bits = gpu.Model().AddBlock<SettlingBits>(gpu.Model(), gpu.Clock(), kIdleBit,
                                                    sim::HandshakeDelay{2, 0});
    EXPECT_EQ(FirstSettled(gpu), 2u);
    gpu.Write(kSettlingBitsStatus, 0xAB00);
    EXPECT_EQ(gpu.Read(kSettlingBitsStatus), 0xAB00u) << "busy again, the other bits as written";
    // The direct read above used one of the two busy reads, which leaves one.
    EXPECT_EQ(FirstSettled(gpu), 1u);
    EXPECT_EQ(gpu.ReadByMmPair(kSettlingBitsStatus), 0xAB01u) << "every path sees it";
    bits.SetNever(true);
    EXPECT_EQ(FirstSettled(gpu), std::nullopt);
    // The last loop accounts for exactly 20 busy reads, so a greater total needs earlier ones
    // counted too.
    EXPECT_GT(bits.BusyReads(), kSettlingBitsPolls);
}

}  // namespace
}  // namespace pravik::test
