/*
 * Puts the group's store behind an index/data pair, so Didt() and the pair reach the same words.
 */
#include "pravik/platform/sim/varrow/varrow_didt_blocks.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"

namespace pravik::sim {

namespace {

const IndexDataPair::Layout kDidtPair = {0x3280 * 4, 0x3281 * 4};

}  // namespace

VarrowDidtBlocks::VarrowDidtBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
{
    gpu.AddBlock<IndexDataPair>(kDidtPair).AddSpace(0, m_didt);
}

}  // namespace pravik::sim
