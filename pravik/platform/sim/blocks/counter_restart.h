#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A counter control register whose every write restarts its counts: the count registers,
// which another block holds (the counts of the selected tile behind banked registers), are
// written 0 through that block. The control register itself is a plain register.
class CounterRestart : public RegisterBlock {
public:
    // Byte offsets of the control register and of the counts.
    CounterRestart(RegisterStore& store, std::uint32_t control, RegisterBlock& counts,
                   std::vector<std::uint32_t> countOffsets);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    RegisterBlock& m_counts;
    std::vector<std::uint32_t> m_countOffsets;
};

}  // namespace pravik::sim
