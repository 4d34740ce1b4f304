#include "pravik/platform/sim/calvik/calvik_device_blocks.h"

#include <utility>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/misreading_register.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kScratch = 0x184A * 4;
constexpr IndexDataPair::Layout kSmcInd1 = {0x82 * 4, 0x83 * 4};
constexpr IndexDataPair::Layout kSmcInd0 = {0x80 * 4, 0x81 * 4};
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

constexpr const char* kPath = "smc_ind1";
constexpr std::uint32_t kToggle = 1u << 0;
constexpr std::uint32_t kDone = 1u << 0;
constexpr std::uint32_t kReady = 1u << 1;
constexpr std::uint32_t kServiceBits = 0xFFFF;

}  // namespace

class CalvikDeviceBlocks::ServiceRequest : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t request;
        std::uint32_t status;
    };

    ServiceRequest(RegisterStore& store, bool answers, CalvikDeviceBlocks& owner,
                   const Layout& layout)
        : m_store(store), m_answers(answers), m_owner(owner), m_layout(layout)
    {
        Claim(layout.request);
        Claim(layout.status);
    }

    std::uint32_t Read(std::uint32_t offset) override
    {
        if (offset == m_layout.status) {
            return kReady | (m_done ? kDone : 0);
        }
        return m_store.Peek(offset);
    }
    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        if (offset == m_layout.request && ((value ^ m_store.Peek(offset)) & kToggle) != 0) {
            m_owner.Serve((value >> 1) & kServiceBits);
            m_done = m_answers;
        }
        m_store.Poke(offset, value);
    }

private:
    RegisterStore& m_store;
    bool m_answers;
    bool m_done = false;
    CalvikDeviceBlocks& m_owner;
    Layout m_layout;
};

CalvikDeviceBlocks::CalvikDeviceBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
    : m_windows(gpu, kPath)
{
    gpu.AddBlock<MisreadingRegister>(gpu, kScratch, gpu.Params().Numbers("scratch_misreads", kU32));
    for (const auto& [address, value] : gpu.Params().Numbers("smu", kU32)) {
        Smu().Write(address, value);
    }
    const bool answers = gpu.Params().Bool("smu_service_answers", true);
    m_smuBlocks.Add<ServiceRequest>(m_smuBlocks, answers, *this,
                                    ServiceRequest::Layout{kServiceRequest, kServiceStatus});
    m_smuBlocks.Add<ServiceRequest>(
        m_smuBlocks, answers, *this,
        ServiceRequest::Layout{kMoxenServiceRequest, kMoxenServiceStatus});
    gpu.AddBlock<IndexDataPair>(kSmcInd1).AddSpace(0, m_windows.Space());
    gpu.AddBlock<IndexDataPair>(kSmcInd0).AddSpace(0, m_windows.Space());
}

const std::vector<std::uint32_t>& CalvikDeviceBlocks::Services() const
{
    return m_services;
}

void CalvikDeviceBlocks::OnService(std::uint32_t serviceIndex, std::function<void()> effect)
{
    m_effects[serviceIndex] = std::move(effect);
}

void CalvikDeviceBlocks::Serve(std::uint32_t serviceIndex)
{
    m_services.push_back(serviceIndex);
    const auto effect = m_effects.find(serviceIndex);
    if (effect != m_effects.end()) {
        effect->second();
    }
}

}  // namespace pravik::sim
