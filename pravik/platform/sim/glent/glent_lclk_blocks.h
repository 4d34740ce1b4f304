#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/glent/glent_register_block.h"

namespace pravik::sim {

// The SMU's LCLK DPM of a Glent APU. Its tables lie in the RCU space (0x438-0x4E0, read back
// as written) and in the SMU configuration cells 0x33-0x5E of the host bridge. SMU service 8
// applies the control register RCU 0x434: with bit 0 set LCLK DPM runs and the current F-state
// (RCU 0x27C bits 7:0) becomes the highest state marked valid in RCU 0x490 bits 7:0; with bit 0
// clear it runs no more and the current F-state is 0. Without a Glent host bridge in the
// machine no service reaches it.
class GlentLclkBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kApplyService = 8;
    static constexpr std::uint32_t kControl = 0x434;
    static constexpr std::uint32_t kCurrentFstate = 0x27C;
    static constexpr std::uint32_t kValidStates = 0x490;

    GlentLclkBlocks(GlentRegisterBlock& gpu, Machine& machine);

    // Whether LCLK DPM ran after each service 8, in order.
    const std::vector<bool>& Applied() const { return m_applied; }

private:
    void Apply();

    IndexedStore& m_rcu;
    std::vector<bool> m_applied;
};

}  // namespace pravik::sim
