/*
 * Builds the clock counter and the five dividers inside the GPU's register block and keeps plain
 * pointers for the accessors. One parameter decides for all the dividers together whether they
 * stay unsettled.
 */
#include "pravik/platform/sim/calvik/calvik_clock_blocks.h"

namespace pravik::sim {

namespace {

constexpr ClockCounterBlock::Layout kTestCounter = {0x1B7, 0xF, 100};
constexpr std::uint32_t kCurrentDids = 0x18A * 4;
// Register numbers become byte offsets by the factor 4, so 0x18A is 0x628. The row order is the
// index that Divider() takes, with kEclk naming the last row; that one shows its current DID in
// its own control register, while the other four share kCurrentDids at different low bits.
constexpr DidDivider::Layout kDividers[CalvikClockBlocks::kDividerCount] = {
    {0x180 * 4, 0x181 * 4, kCurrentDids, 8},  {0x182 * 4, 0x183 * 4, kCurrentDids, 0},
    {0x184 * 4, 0x185 * 4, kCurrentDids, 16}, {0x186 * 4, 0x187 * 4, kCurrentDids, 24},
    {0x188 * 4, 0x189 * 4, 0x188 * 4, 0},
};
constexpr std::uint64_t kClockIds = 0xF;
constexpr std::uint32_t kDisplayClocks = 0x124 * 4;
constexpr std::uint32_t kDisplayClocksDone = (1u << 19) | (1u << 20);

}  // namespace

CalvikClockBlocks::CalvikClockBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
{
    m_counter = &gpu.AddBlock<ClockCounterBlock>(kTestCounter,
                                                 gpu.Params().Numbers("clocks_mhz", kClockIds));
    const bool unsettled = gpu.Params().Bool("dividers_unsettled", false);
    for (std::size_t clock = 0; clock < kDividerCount; ++clock) {
        m_dividers[clock] = &gpu.AddBlock<DidDividerRegisters>(gpu, kDividers[clock]);
        m_dividers[clock]->Divider().HoldUnsettled(unsettled);
    }
    gpu.Preset(kDisplayClocks, kDisplayClocksDone);
}

}  // namespace pravik::sim
