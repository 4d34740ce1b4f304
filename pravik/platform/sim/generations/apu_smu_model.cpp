/*
 * Loads the SMU space with its start values and opens it through two index/data pairs.
 */
#include "pravik/platform/sim/generations/apu_smu_model.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"

namespace pravik::sim {

namespace {

constexpr IndexDataPair::Layout kSmcInd1 = {0x82 * 4, 0x83 * 4};
constexpr IndexDataPair::Layout kSmcInd0 = {0x80 * 4, 0x81 * 4};
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

}  // namespace

ApuSmuModel::ApuSmuModel(const ModelSetup& setup, const char* family)
    : GpuRegisterModel(setup), m_family(family)
{
    // Start values go into the plain store, not through the routed blocks.
    for (const auto& [address, value] : Params().Numbers("smu", kU32)) {
        m_smu.Plain().Write(address, value);
    }
    AddBlock<IndexDataPair>(kSmcInd1).AddSpace(0, m_smu);
    // Both pairs share one space, so data written through one is read back through the other.
    AddBlock<IndexDataPair>(kSmcInd0).AddSpace(0, m_smu);
}

}  // namespace pravik::sim
