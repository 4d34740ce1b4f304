/*
 * Works out the state field on every read from the stored control registers, so a changed enable
 * bit shows at once and field bits written to the status register are not what it reads back.
 */
#include "pravik/platform/sim/blocks/lowest_enabled_state.h"

#include <utility>

namespace pravik::sim {

LowestEnabledState::LowestEnabledState(RegisterStore& store, Layout layout)
    : m_store(store), m_layout(std::move(layout))
{
    Claim(m_layout.status);
}

std::uint32_t LowestEnabledState::Read(std::uint32_t offset)
{
    std::uint32_t state = 0;
    // Stops at the last state without testing it; an empty list gives 0.
    while (state + 1 < m_layout.states.size() &&
           (m_store.Peek(m_layout.states[state]) & m_layout.enableBit) == 0) {
        ++state;
    }
    const std::uint32_t field = m_layout.fieldMask << m_layout.fieldShift;
    return (m_store.Peek(offset) & ~field) | ((state << m_layout.fieldShift) & field);
}

void LowestEnabledState::Write(std::uint32_t offset, std::uint32_t value)
{
    m_store.Poke(offset, value);
}

}  // namespace pravik::sim
