#pragma once

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/blocks/routed_space.h"
#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

// The register BAR of an APU of the Tezlin generation (the Tezlin APU and the Yarrel APU): a
// GPU register file with the SMU space behind the SMC_IND1 pair 0x82 (address) and 0x83 (data),
// which the SMC_IND0 pair 0x80/0x81 reaches too, and the block groups of the family's control
// areas, each of which may route a range of that space to blocks of its own.
//
// Parameters: "smu" ({address: value} of the SMU space at start).
class ApuSmuModel : public GpuRegisterModel {
public:
    // The SMU space behind both pairs.
    RoutedSpace& Smu() { return m_smu; }

    // The model's group of that area; std::logic_error when it has none.
    template <class Group>
    Group& Blocks()
    {
        return m_groups.Find<Group>(m_family);
    }

protected:
    // The family names the model in the error of a missing group.
    ApuSmuModel(const ModelSetup& setup, const char* family);

    template <class Group, class Model>
    void AddGroup(Model& model, Machine& machine)
    {
        m_groups.Add<Group>(model, machine);
    }

private:
    const char* m_family;
    RoutedSpace m_smu;
    BlockGroups m_groups;
};

}  // namespace pravik::sim
