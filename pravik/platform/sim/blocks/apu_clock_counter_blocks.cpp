#include "pravik/platform/sim/blocks/apu_clock_counter_blocks.h"

#include "pravik/platform/sim/blocks/gated_clock_counters.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kDedicatedCounter = 0xC020003C;
constexpr std::uint32_t kRunningReads = 3;
constexpr GatedClockCounters::Layout kGeneralCounters = {0xC0500400, 0xC0500404, 12};
constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint64_t kSelectMaximum = 0xF;

}  // namespace

ApuClockCounterBlocks::ApuClockCounterBlocks(ApuSmuModel& gpu, Machine& /*machine*/)
    : m_smuBlocks(gpu.Smu())
{
    ModelParams& params = gpu.Params();
    const auto runningReads =
        static_cast<std::uint32_t>(params.Number("dedicated_running_reads", kU32, kRunningReads));
    m_smuBlocks.Add<StoppingClockCounter>(
        m_smuBlocks, StoppingClockCounter::Layout{kDedicatedCounter, runningReads},
        params.Numbers("dedicated_clocks", kSelectMaximum));
    m_smuBlocks.Add<GatedClockCounters>(
        m_smuBlocks, kGeneralCounters,
        params.Numbers("general_counts", kGeneralCounters.counts - 1));
}

}  // namespace pravik::sim
