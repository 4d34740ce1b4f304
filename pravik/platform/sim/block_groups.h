#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pravik::sim {

class Machine;

// The blocks one control area of a family adds to its GPU model (<family>_<area>_blocks.h):
// built with the model and the machine while the model is built, kept by the model for the
// tests' knobs.
class BlockGroup {
public:
    virtual ~BlockGroup() = default;
};

// A model's block groups, one Add line per control area.
class BlockGroups {
public:
    // The group of that area; std::logic_error naming the family when the model has none.
    template <class Group>
    Group& Find(const char* family)
    {
        for (const std::unique_ptr<BlockGroup>& group : m_groups) {
            if (auto* found = dynamic_cast<Group*>(group.get())) {
                return *found;
            }
        }
        throw std::logic_error(std::string("this ") + family + " GPU has no such block group");
    }

    template <class Group, class Model>
    void Add(Model& model, Machine& machine)
    {
        m_groups.push_back(std::make_unique<Group>(model, machine));
    }

private:
    std::vector<std::unique_ptr<BlockGroup>> m_groups;
};

}  // namespace pravik::sim
