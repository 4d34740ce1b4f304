#pragma once

#include "pravik/platform/sim/generations/apu_smu_model.h"

namespace pravik::sim {

// The register BAR of a Tezlin APU's graphics ("tezlin_registers"): the SMU space behind the
// SMC index pairs (ApuSmuModel) and the block groups of the family's control areas: the SMU's
// mailbox and the DiDt pair (TezlinPowerBlocks) among them.
class TezlinRegisterBlock : public ApuSmuModel {
public:
    explicit TezlinRegisterBlock(const ModelSetup& setup);

private:
    template <class Group>
    void AddGroup(Machine& machine)
    {
        ApuSmuModel::AddGroup<Group>(*this, machine);
    }
};

}  // namespace pravik::sim
