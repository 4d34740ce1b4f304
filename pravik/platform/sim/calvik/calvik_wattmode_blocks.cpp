#include "pravik/platform/sim/calvik/calvik_wattmode_blocks.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"

namespace pravik::sim {

namespace {

constexpr IndexDataPair::Layout kRlcRam = {
    .index = 0xFCB * 4, .data = 0xFCC * 4, .addressMask = 0x7FF, .increment = 1};

}  // namespace

CalvikWattmodeBlocks::CalvikWattmodeBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
    : m_ram(std::make_unique<MisreadingStore>(
          gpu.Params().Numbers("rlc_misreads", kRlcRam.addressMask)))
{
    gpu.AddBlock<IndexDataPair>(kRlcRam).AddSpace(0, *m_ram);
}

}  // namespace pravik::sim
