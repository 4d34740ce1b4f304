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

// The GPU's plain registers as a divider's space.
class PlainSpace : public IndexedSpace {
public:
    explicit PlainSpace(RegisterStore& store) : m_store(store) {}
    std::uint32_t Read(std::uint32_t address) override { return m_store.Peek(address); }
    void Write(std::uint32_t address, std::uint32_t value) override
    {
        m_store.Poke(address, value);
    }

private:
    RegisterStore& m_store;
};

}  // namespace

// The control and done registers of one divider, kept in the plain registers.
class GlentClockBlocks::DividerRegisters : public RegisterBlock {
public:
    DividerRegisters(RegisterStore& store, const DidDivider::Layout& layout)
        : m_plain(store), m_divider(m_plain, layout)
    {
        Claim(layout.control);
        Claim(layout.status);
    }

    DidDivider& Divider() { return m_divider; }
    std::uint32_t Read(std::uint32_t offset) override { return m_divider.Read(offset); }
    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        m_divider.Write(offset, value);
    }

private:
    PlainSpace m_plain;
    DidDivider m_divider;
};

GlentClockBlocks::GlentClockBlocks(GlentRegisterBlock& gpu, Machine& /*machine*/)
{
    m_counter = &gpu.AddBlock<ClockCounterBlock>(kTestCounter,
                                                 gpu.Params().Numbers("clocks_mhz", kClockIds));
    const bool unsettled = gpu.Params().Bool("dividers_unsettled", false);
    for (std::size_t clock = 0; clock < kDividerCount; ++clock) {
        m_dividers[clock] = &gpu.AddBlock<DividerRegisters>(gpu, kDividers[clock]);
        m_dividers[clock]->Divider().HoldUnsettled(unsettled);
    }
}

DidDivider& GlentClockBlocks::Divider(std::size_t clock)
{
    return m_dividers[clock]->Divider();
}

}  // namespace pravik::sim
