/*
 * Fills the SMU space, puts two service request blocks into it and opens it to the GPU's registers
 * through two address and data pairs. Both request blocks call Serve, which records the index and
 * runs the effect that OnService registered for it, if there is one.
 */
#include "pravik/platform/sim/calvik/calvik_device_blocks.h"

#include <utility>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/misreading_register.h"
#include "pravik/platform/sim/blocks/smu_service_request.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kScratch = 0x184A * 4;
constexpr IndexDataPair::Layout kSmcInd1 = {0x82 * 4, 0x83 * 4};
constexpr IndexDataPair::Layout kSmcInd0 = {0x80 * 4, 0x81 * 4};
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

constexpr const char* kPath = "smc_ind1";

}  // namespace

CalvikDeviceBlocks::CalvikDeviceBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
    : m_windows(gpu, kPath)
{
    gpu.AddBlock<MisreadingRegister>(gpu, kScratch, gpu.Params().Numbers("scratch_misreads", kU32));
    for (const auto& [address, value] : gpu.Params().Numbers("smu", kU32)) {
        // These values go to the plain store, so an address that aliases a GPU register does not
        // set that register.
        Smu().Write(address, value);
    }
    const bool answers = gpu.Params().Bool("smu_service_answers", true);
    for (const SmuServiceRequest::Layout& layout :
         {SmuServiceRequest::kCalvik, SmuServiceRequest::kMoxen}) {
        m_smuBlocks.Add<SmuServiceRequest>(
            m_smuBlocks,
            [this, answers](std::uint32_t serviceIndex) {
                Serve(serviceIndex);
                return answers;
            },
            layout);
    }
    gpu.AddBlock<IndexDataPair>(kSmcInd1).AddSpace(0, m_windows.Space());
    gpu.AddBlock<IndexDataPair>(kSmcInd0).AddSpace(0, m_windows.Space());
}

const std::vector<std::uint32_t>& CalvikDeviceBlocks::Services() const
{
    return m_services;
}

void CalvikDeviceBlocks::OnService(std::uint32_t serviceIndex, std::function<void()> effect)
{
    // A second registration for the same index replaces the first.
    m_effects[serviceIndex] = std::move(effect);
}

void CalvikDeviceBlocks::Serve(std::uint32_t serviceIndex)
{
    // Recorded before the effect runs, so the effect already finds its own request in Services().
    m_services.push_back(serviceIndex);
    const auto effect = m_effects.find(serviceIndex);
    if (effect != m_effects.end()) {
        effect->second();
    }
}

}  // namespace pravik::sim
