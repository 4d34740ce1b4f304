#include "pravik/platform/sim/glent/glent_clock_blocks.h"

namespace pravik::sim {

namespace {

constexpr ClockCounterBlock::Layout kTestCounter = {0x1B7, 0xF, 100};
constexpr std::uint32_t kCurrentDids = 0x188 * 4;
constexpr DidDivider::Layout kDividers[GlentClockBlocks::kDividerCount] = {
    {0x180 * 4, 0x181 * 4, kCurrentDids, 8},
    {0x182 * 4, 0x183 * 4, kCurrentDids, 0},
    {0x184 * 4, 0x185 * 4, kCurrentDids, 16},
    {0x186 * 4, 0x187 * 4, kCurrentDids, 24},
};
constexpr std::uint64_t kClockIds = 0xF;

// The control and done registers of one divider.
class DividerRegisters : public RegisterBlock {
public:
    explicit DividerRegisters(DidDivider& divider) : m_divider(divider)
    {
        Claim(divider.Registers().control);
        Claim(divider.Registers().status);
    }

    std::uint32_t Read(std::uint32_t offset) override { return m_divider.Read(offset); }
    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        m_divider.Write(offset, value);
    }

private:
    DidDivider& m_divider;
};

}  // namespace

GlentClockBlocks::GlentClockBlocks(GlentRegisterBlock& gpu, Machine& /*machine*/) : m_plain(gpu)
{
    m_counter = &gpu.AddBlock<ClockCounterBlock>(kTestCounter,
                                                 gpu.Params().Numbers("clocks_mhz", kClockIds));
    const bool unsettled = gpu.Params().Bool("dividers_unsettled", false);
    for (std::size_t clock = 0; clock < kDividerCount; ++clock) {
        m_dividers[clock] = std::make_unique<DidDivider>(m_plain, kDividers[clock]);
        m_dividers[clock]->HoldUnsettled(unsettled);
        gpu.AddBlock<DividerRegisters>(*m_dividers[clock]);
    }
}

}  // namespace pravik::sim
