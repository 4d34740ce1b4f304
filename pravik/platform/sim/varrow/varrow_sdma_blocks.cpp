/*
 * Gives each engine's RAM an index/data pair of its own; the engine number selects both the pair
 * in kRamPairs and the store in m_rams, so the two arrays must keep the same order.
 */
#include "pravik/platform/sim/varrow/varrow_sdma_blocks.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"

namespace pravik::sim {

namespace {

constexpr IndexDataPair::Layout kRamPairs[VarrowSdmaBlocks::kEngines] = {
    {0x3400 * 4, 0x3401 * 4, 0xFFFFFFFF, 0, 1},
    {0x3600 * 4, 0x3601 * 4, 0xFFFFFFFF, 0, 1},
};

}  // namespace

VarrowSdmaBlocks::VarrowSdmaBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
{
    for (std::size_t engine = 0; engine < kEngines; ++engine) {
        gpu.AddBlock<IndexDataPair>(kRamPairs[engine]).AddSpace(0, m_rams[engine]);
    }
}

}  // namespace pravik::sim
