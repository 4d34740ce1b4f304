/*
 * Passes writes on to the wrapped block and, after one to the control offset, clears the listed
 * counters through that same block. The wrapped block's claims are copied once, at construction,
 * so it must have made them by then.
 */
#include "pravik/platform/sim/blocks/restarting_counters.h"

#include <utility>

namespace pravik::sim {

RestartingCounters::RestartingCounters(RegisterBlock& registers, std::uint32_t control,
                                       std::vector<std::uint32_t> counters)
    : m_registers(registers), m_control(control), m_counters(std::move(counters))
{
    ClaimAll(registers);
}

void RestartingCounters::Write(std::uint32_t offset, std::uint32_t value)
{
    m_registers.Write(offset, value);
    if (offset != m_control) {
        return;
    }
    for (const std::uint32_t counter : m_counters) {
        m_registers.Write(counter, 0);
    }
    ++m_restarts;
}

}  // namespace pravik::sim
