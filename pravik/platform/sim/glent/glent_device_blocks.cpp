/*
 * Adds a scratch register and an index/data pair to an APU's register block, the pair reaching a
 * store that this object owns and also exposes through Rcu().
 */
#include "pravik/platform/sim/glent/glent_device_blocks.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/misreading_register.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kScratch = 0x184A * 4;
constexpr IndexDataPair::Layout kRcuPair = {0x40 * 4, 0x41 * 4, GlentDeviceBlocks::kRcuIndexBits};
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

}  // namespace

GlentDeviceBlocks::GlentDeviceBlocks(GlentRegisterBlock& gpu, Machine& /*machine*/)
{
    gpu.AddBlock<MisreadingRegister>(gpu, kScratch, gpu.Params().Numbers("scratch_misreads", kU32));
    gpu.AddBlock<IndexDataPair>(kRcuPair).AddSpace(0, m_rcu);
    // The initial values go straight into the store, so presetting them does not move the pair's
    // index register.
    for (const auto& [index, value] : gpu.Params().Numbers("rcu", kRcuIndexBits)) {
        m_rcu.Write(index, value);
    }
}

}  // namespace pravik::sim
