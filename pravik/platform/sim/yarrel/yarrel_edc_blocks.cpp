#include "pravik/platform/sim/yarrel/yarrel_edc_blocks.h"

#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kCounterClear = 1u << 31;

// The counter control of the selected bank: bit 31 of a write zeroes its counters.
class SequencerCounterClear final : public RegisterBlock {
public:
    explicit SequencerCounterClear(RegisterStore& store) : m_store(store)
    {
        Claim(YarrelEdcBlocks::kCounterControl);
    }

    std::uint32_t Read(std::uint32_t offset) override { return m_store.Peek(offset); }
    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        m_store.Poke(offset, value);
        if ((value & kCounterClear) == 0) {
            return;
        }
        for (std::uint32_t counter : YarrelEdcBlocks::kCounters) {
            m_store.Poke(counter, 0);
        }
    }

private:
    RegisterStore& m_store;
};

}  // namespace

YarrelEdcBlocks::YarrelEdcBlocks(YarrelRegisterBlock& gpu, Machine& /*machine*/)
{
    gpu.Blocks<YarrelDramControllerBlocks>().Function2().AddBlock<SequencerCounterClear>();
}

}  // namespace pravik::sim
