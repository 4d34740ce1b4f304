/*
 * Fills an indexed store from the machine file, then puts it behind the model's index/data pair.
 */
#include "pravik/platform/sim/farvale/farvale_powertune_blocks.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

const IndexDataPair::Layout kClockGatingPair = {Byte(0x23E), Byte(0x23F)};
constexpr std::uint64_t kLastIndex = 0xFFFF;

}  // namespace

FarvalePowerTuneBlocks::FarvalePowerTuneBlocks(FarvaleRegisterBlock& model, Machine& /*machine*/)
{
    // The start values go straight into the store, so loading them leaves the pair's index
    // register untouched; ClockGating() reaches the same store.
    for (const auto& [index, value] : model.Params().Numbers("cg_indexed", kLastIndex)) {
        m_clockGating.Write(static_cast<std::uint32_t>(index), value);
    }
    model.AddBlock<IndexDataPair>(kClockGatingPair).AddSpace(0, m_clockGating);
}

}  // namespace pravik::sim
