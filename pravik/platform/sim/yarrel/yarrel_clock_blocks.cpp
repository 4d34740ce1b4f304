#include "pravik/platform/sim/yarrel/yarrel_clock_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kDisplayClocks = 0x124 * 4;
constexpr std::uint32_t kDisplayClocksDone = (1u << 19) | (1u << 20);

}  // namespace

YarrelClockBlocks::YarrelClockBlocks(YarrelRegisterBlock& gpu, Machine& /*machine*/)
    : m_dividers(std::make_unique<SmcClockDividers>(gpu.Smu(), SmcClockDividers::kClocks))
{
    const bool unsettled = gpu.Params().Bool("dividers_unsettled", false);
    for (std::size_t clock = 0; clock < SmcClockDividers::kClocks; ++clock) {
        m_dividers->Divider(clock).HoldUnsettled(unsettled);
    }
    m_display = &gpu.AddBlock<DisplayClockDividers>(gpu);
    m_display->HoldUnsettled(unsettled);
    gpu.Preset(kDisplayClocks, kDisplayClocksDone);
}

}  // namespace pravik::sim
