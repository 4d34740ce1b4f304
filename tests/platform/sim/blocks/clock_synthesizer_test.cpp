// The clock synthesizer block: the clock reached for a request, the request's options.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "pravik/platform/sim/blocks/clock_synthesizer.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::ClockSynthesizer;

// A synthesizer added to the simulated GPU's model takes requests in one register and shows the
// clock it reached in another. The tests write requests below, inside and above the range and read
// the result back, then check that the constructor refuses impossible ranges.
constexpr std::uint32_t kClockSynthesizerRequest = 0x400;
constexpr std::uint32_t kReached = 0x404;

TEST(ClockSynthesizer, ReachesTheRequestHeldInItsRangeAndRoundedDownToItsStep)
{
    SimGpu gpu;
    gpu.Model().AddBlock<ClockSynthesizer>(
        ClockSynthesizer::Layout{kClockSynthesizerRequest, kReached},
        ClockSynthesizer::Range{50000, 10000, 150000, 500});
    EXPECT_EQ(gpu.Read(kReached), 50000u);
    // The clock is 91234 rounded down to a multiple of 500. The high option bits do not count
    // towards it, yet they read back with the request.
    gpu.Write(kClockSynthesizerRequest, 0x14000000 | 91234);
    EXPECT_EQ(gpu.Read(kReached), 91000u);
    EXPECT_EQ(gpu.Read(kClockSynthesizerRequest), 0x14000000u | 91234);
    gpu.WriteByIoPair(kClockSynthesizerRequest, 200000);
    EXPECT_EQ(gpu.ReadByMmPair(kReached), 150000u);
    gpu.Write(kClockSynthesizerRequest, 20);
    EXPECT_EQ(gpu.Read(kReached), 10000u);
    // A write to the reached register changes nothing.
    gpu.Write(kReached, 1);
    EXPECT_EQ(gpu.Read(kReached), 10000u);
}

TEST(ClockSynthesizer, RefusesARangeThatCannotWork)
{
    // A step of 0 is refused here, and below it a minimum of 200 above a maximum of 100.
    EXPECT_THROW(ClockSynthesizer({kClockSynthesizerRequest, kReached}, {0, 0, 100, 0}),
                 std::invalid_argument);
    EXPECT_THROW(ClockSynthesizer({kClockSynthesizerRequest, kReached}, {0, 200, 100, 1}),
                 std::invalid_argument);
}

}  // namespace
}  // namespace pravik::test
