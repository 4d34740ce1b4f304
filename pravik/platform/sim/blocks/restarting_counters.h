#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// Event counters that restart at every write of their control register (a performance
// monitor): the write reaches the control register as it is and sets the counters to 0. It
// serves the register set it wraps (a banked set, say), which holds the control register and
// the counters and which the counting hardware fills; every other access goes to the set.
class RestartingCounters : public RegisterBlock {
public:
    RestartingCounters(RegisterBlock& registers, std::uint32_t control,
                       std::vector<std::uint32_t> counters);

    std::uint32_t Read(std::uint32_t offset) override { return m_registers.Read(offset); }
    void Write(std::uint32_t offset, std::uint32_t value) override;

    // Control writes so far.
    std::uint32_t Restarts() const { return m_restarts; }

private:
    RegisterBlock& m_registers;
    std::uint32_t m_control;
    std::vector<std::uint32_t> m_counters;
    std::uint32_t m_restarts = 0;
};

}  // namespace pravik::sim
