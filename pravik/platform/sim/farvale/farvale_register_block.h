#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/platform/sim/generations/tamsel_generation_model.h"

namespace pravik::sim {

class FarvaleRegisterBlock;

// The blocks one control area of the Farvale family adds to the model
// (farvale_<area>_blocks.h): built with the model and the machine while the model is built,
// kept by the model for the tests' knobs.
class FarvaleBlockGroup {
public:
    virtual ~FarvaleBlockGroup() = default;
};

// The register BAR of a Farvale-family GPU ("farvale_registers"): the Tamsel generation's GPU
// (TamselGenerationModel) whose memory controller selects its MCDs by MC_CONFIG (0x800: a bit
// per MCD in bits 3:0, the MCD reads see in bits 5:4) or the Quist select 0x828 (bits 5:0 and
// 10:8), and banks the EDC and training registers 0x9F3, 0x9F7-0x9F9, 0xA27, 0xA77-0xA7C,
// 0xACB and 0xAD9-0xADC by MCD; then the block groups of the family's control areas
// (AddAreaGroups).
class FarvaleRegisterBlock : public TamselGenerationModel {
public:
    explicit FarvaleRegisterBlock(const ModelSetup& setup);

    // The model's group of that area; std::logic_error when it has none.
    template <class Group>
    Group& Blocks()
    {
        for (const std::unique_ptr<FarvaleBlockGroup>& group : m_groups) {
            if (auto* found = dynamic_cast<Group*>(group.get())) {
                return *found;
            }
        }
        throw std::logic_error("this Farvale GPU has no such block group");
    }

private:
    // Every control area's group, one AddGroup line each.
    void AddAreaGroups(Machine& machine);
    template <class Group>
    void AddGroup(Machine& machine)
    {
        m_groups.push_back(std::make_unique<Group>(*this, machine));
    }

    std::vector<std::unique_ptr<FarvaleBlockGroup>> m_groups;
};

}  // namespace pravik::sim
