/*
 * Builds a clock counter and four dividers inside the register block of an APU and keeps pointers
 * to them for later access. The dividers share one current-DID register, each with its own bit
 * position in it, and a single parameter holds all four unsettled.
 */
#include "pravik/platform/sim/glent/glent_clock_blocks.h"

namespace pravik::sim {

namespace {

constexpr ClockCounterBlock::Layout kTestCounter = {0x1B7, 0xF, 100};
constexpr std::uint32_t kCurrentDids = 0x188 * 4;
// The order here is the index that Divider() takes: Divider(1) is the one with control 0x182 and
// its current DID at bit 0, below that of Divider(0) at bit 8.
constexpr DidDivider::Layout kDividers[GlentClockBlocks::kDividerCount] = {
    {0x180 * 4, 0x181 * 4, kCurrentDids, 8},
    {0x182 * 4, 0x183 * 4, kCurrentDids, 0},
    {0x184 * 4, 0x185 * 4, kCurrentDids, 16},
    {0x186 * 4, 0x187 * 4, kCurrentDids, 24},
};
constexpr std::uint64_t kClockIds = 0xF;

}  // namespace

GlentClockBlocks::GlentClockBlocks(GlentRegisterBlock& gpu, Machine& /*machine*/)
{
    m_counter = &gpu.AddBlock<ClockCounterBlock>(kTestCounter,
                                                 gpu.Params().Numbers("clocks_mhz", kClockIds));
    const bool unsettled = gpu.Params().Bool("dividers_unsettled", false);
    for (std::size_t clock = 0; clock < kDividerCount; ++clock) {
        m_dividers[clock] = &gpu.AddBlock<DidDividerRegisters>(gpu, kDividers[clock]);
        m_dividers[clock]->Divider().HoldUnsettled(unsettled);
    }
}

DidDivider& GlentClockBlocks::Divider(std::size_t clock)
{
    // The index is not checked, so clock must be below kDividerCount.
    return m_dividers[clock]->Divider();
}

}  // namespace pravik::sim
