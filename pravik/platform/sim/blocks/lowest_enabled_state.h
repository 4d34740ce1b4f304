#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A power controller's current-state field that follows the states software allows: each state
// has a control register whose enable bit allows it, and the field of the status register
// reads the lowest allowed state (the first control register, in state order, with its enable
// bit set; the last state when none is). The control registers and the status register's
// other bits are plain registers.
class LowestEnabledState : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t status;  // byte offset
        unsigned fieldShift;
        std::uint32_t fieldMask;            // unshifted
        std::vector<std::uint32_t> states;  // byte offsets of the control registers, state 0 first
        std::uint32_t enableBit;
    };

    LowestEnabledState(RegisterStore& store, Layout layout);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    Layout m_layout;
};

}  // namespace pravik::sim
