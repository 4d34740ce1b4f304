#pragma once

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/generations/tamsel_generation_model.h"

namespace pravik::sim {

// The blocks of one Varrow control area (varrow_<area>_blocks.h), built as
// Group(VarrowRegisterBlock&, Machine&).
using VarrowBlockGroup = BlockGroup;

// The register BAR of a Varrow-family GPU ("varrow_registers"): the Tamsel generation's GPU
// (TamselGenerationModel) without the Sorlen SMC registers, its port register pair 0xE/0xF
// (PcieLinkPort), the configuration mirror 0x1000 and the scratch register 0x184B; then the block
// groups of the family's control areas (AddAreaGroups): the SMC's register space behind
// 0x80/0x81 and 0x82/0x83, the GPU clock counter 0x30E4-0x30E6, the memory controller of six
// MCDs and four MCCs (VarrowMcBlocks, VarrowMcConfigBlocks), the thermal controller in the
// SMC's space, the SMC's mailbox and RLC, what the BACO sequences need, and the SMC's level report
// and the alert inputs; its BACO overlay is AddVarrowBaco's.
class VarrowRegisterBlock : public TamselGenerationModel {
public:
    explicit VarrowRegisterBlock(const ModelSetup& setup);

    // The model's group of that area; std::logic_error when it has none.
    template <class Group>
    Group& Blocks()
    {
        return m_groups.Find<Group>("Varrow");
    }

private:
    // Every control area's group, one AddGroup line each.
    void AddAreaGroups(Machine& machine);
    template <class Group>
    void AddGroup(Machine& machine)
    {
        m_groups.Add<Group>(*this, machine);
    }

    BlockGroups m_groups;
};

}  // namespace pravik::sim
