#pragma once

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/blocks/routed_space.h"
#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

// The register BAR of a Tezlin APU's graphics ("tezlin_registers"): a GPU register file with the
// SMU space behind the SMC_IND1 pair 0x82 (address) and 0x83 (data), which the SMC_IND0 pair
// 0x80/0x81 reaches too, and the block groups of the family's control areas, each of which may
// route a range of that space to blocks of its own: the SMU's mailbox and the DiDt pair
// (TezlinPowerBlocks).
//
// Parameters: "smu" ({address: value} of the SMU space at start).
class TezlinRegisters : public GpuRegisterModel {
public:
    explicit TezlinRegisters(const ModelSetup& setup);

    // The SMU space behind both pairs.
    RoutedSpace& Smu() { return m_smu; }

    // The model's group of that area; std::logic_error when it has none.
    template <class Group>
    Group& Blocks()
    {
        return m_groups.Find<Group>("Tezlin");
    }

private:
    template <class Group>
    void AddGroup(Machine& machine)
    {
        m_groups.Add<Group>(*this, machine);
    }

    RoutedSpace m_smu;
    BlockGroups m_groups;
};

}  // namespace pravik::sim
