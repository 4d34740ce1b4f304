#pragma once

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

// The register BAR of a Glent or Hobrin APU's graphics ("glent_registers"): a GPU register file
// (GpuRegisterModel) with the block groups of the family's control areas: the scratch register
// 0x184A, the RCU space behind 0x40/0x41, the clock test counter 0x1B7 and the clock dividers,
// the GNB voltage clients, the SMU's LCLK DPM (GlentDeviceBlocks, GlentClockBlocks,
// GlentVoltageBlocks, GlentLclkBlocks). The host bridge in front of 0:0.0 is a model of its own
// (GlentHostBridge).
class GlentRegisterBlock : public GpuRegisterModel {
public:
    explicit GlentRegisterBlock(const ModelSetup& setup);

    // The model's group of that area; std::logic_error when it has none.
    template <class Group>
    Group& Blocks()
    {
        return m_groups.Find<Group>("Glent");
    }

private:
    template <class Group>
    void AddGroup(Machine& machine)
    {
        m_groups.Add<Group>(*this, machine);
    }

    BlockGroups m_groups;
};

}  // namespace pravik::sim
