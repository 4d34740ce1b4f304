#pragma once

#include <cstdint>
#include <map>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// General clock counters of an APU's SMU: while bit 0 of the control register is set, the count
// registers (consecutive dwords) read their clocks' counts; otherwise they read 0. The control
// register is plain.
class GatedClockCounters : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t control;
        std::uint32_t firstCount;
        std::uint32_t counts;  // registers
    };

    // counts: {register index: count}.
    GatedClockCounters(RegisterStore& store, const Layout& layout,
                       std::map<std::uint32_t, std::uint32_t> counts);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    Layout m_layout;
    std::map<std::uint32_t, std::uint32_t> m_counts;
};

}  // namespace pravik::sim
