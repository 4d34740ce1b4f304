#pragma once

#include <cstdint>

#include "pravik/platform/sim/generations/apu_smu_model.h"

namespace pravik::sim {

// The register BAR of a Yarrel APU's graphics ("yarrel_registers"): the SMU space behind the
// SMC index pairs (ApuSmuModel) and the block groups of the family's control areas. A board
// carries DDR3 or GDDR5 memory.
//
// Parameters: "memory_type" (the memory type code every DRAM controller reports in bits 31:28
// of F2 0xE00: 3 DDR3, 5 GDDR5; 3).
class YarrelRegisterBlock : public ApuSmuModel {
public:
    static constexpr std::uint32_t kDdr3 = 3;
    static constexpr std::uint32_t kGddr5 = 5;

    explicit YarrelRegisterBlock(const ModelSetup& setup);

    std::uint32_t MemoryType() const { return m_memoryType; }

private:
    template <class Group>
    void AddGroup(Machine& machine)
    {
        ApuSmuModel::AddGroup<Group>(*this, machine);
    }

    std::uint32_t m_memoryType;
};

}  // namespace pravik::sim
