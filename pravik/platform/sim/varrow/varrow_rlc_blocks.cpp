/*
 * Puts the microcode RAM behind an index/data pair, whose address mask 0x7FF also bounds the word
 * addresses accepted in "varrow_rlc_misreads".
 */
#include "pravik/platform/sim/varrow/varrow_rlc_blocks.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"

namespace pravik::sim {

namespace {

constexpr IndexDataPair::Layout kRlcRam = {
    .index = 0x30E2 * 4, .data = 0x30E3 * 4, .addressMask = 0x7FF, .increment = 1};

}  // namespace

VarrowRlcBlocks::VarrowRlcBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
    : m_ram(std::make_unique<MisreadingStore>(
          gpu.Params().Numbers("varrow_rlc_misreads", kRlcRam.addressMask)))
{
    gpu.AddBlock<IndexDataPair>(kRlcRam).AddSpace(0, *m_ram);
}

}  // namespace pravik::sim
