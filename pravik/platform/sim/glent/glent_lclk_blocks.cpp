#include "pravik/platform/sim/glent/glent_lclk_blocks.h"

#include "pravik/platform/sim/glent/glent_device_blocks.h"
#include "pravik/platform/sim/glent/glent_host_bridge.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kDpmOn = 1u << 0;
constexpr std::uint32_t kStates = 8;
constexpr std::uint32_t kStateBits = 0xFF;

}  // namespace

GlentLclkBlocks::GlentLclkBlocks(GlentRegisterBlock& gpu, Machine& machine)
    : m_rcu(gpu.Blocks<GlentDeviceBlocks>().Rcu())
{
    if (GlentHostBridge* bridge = GlentHostBridge::Find(machine)) {
        bridge->OnService([this](std::uint32_t service) {
            if (service == kApplyService) {
                Apply();
            }
        });
    }
}

void GlentLclkBlocks::Apply()
{
    const bool on = (m_rcu.Read(kControl) & kDpmOn) != 0;
    std::uint32_t state = 0;
    if (on) {
        const std::uint32_t valid = m_rcu.Read(kValidStates);
        for (std::uint32_t candidate = 0; candidate < kStates; ++candidate) {
            if ((valid & (1u << candidate)) != 0) {
                state = candidate;
            }
        }
    }
    m_rcu.Write(kCurrentFstate, (m_rcu.Read(kCurrentFstate) & ~kStateBits) | state);
    m_applied.push_back(on);
}

}  // namespace pravik::sim
