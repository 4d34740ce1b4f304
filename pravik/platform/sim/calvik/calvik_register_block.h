#pragma once

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

// The register BAR of a Calvik APU's graphics ("calvik_registers"): a GPU register file
// (GpuRegisterModel) with the block groups of the family's control areas: the SMU behind the
// SMC_IND1 pair 0x82/0x83 with its service request and its aliases of the GNB registers
// (CalvikDeviceBlocks), the clock test counter and the DID dividers (CalvikClockBlocks), the GNB
// voltage clients (CalvikVoltageBlocks) and the north bridge's functions 4 and 5 at 0:18.4 and
// 0:18.5 (CalvikNorthbridgeBlocks), the Moxen generation's GPU clock counter (MoxenClockBlocks),
// the SMU's message mailbox with the DPM status the power-state manager waits on
// (CalvikPowerBlocks) and the SMU's temperature, thermal interrupts and throttling
// (CalvikThermalBlocks).
class CalvikRegisterBlock : public GpuRegisterModel {
public:
    explicit CalvikRegisterBlock(const ModelSetup& setup);

    // The model's group of that area; std::logic_error when it has none.
    template <class Group>
    Group& Blocks()
    {
        return m_groups.Find<Group>("Calvik");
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
