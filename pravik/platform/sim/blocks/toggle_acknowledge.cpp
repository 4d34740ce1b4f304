/*
 * Copies the toggle bit and the copied bits of a request into the acknowledge register within the
 * same write. The acknowledge follows the bit's level, not its change, so repeating a request
 * value leaves it as it was.
 */
#include "pravik/platform/sim/blocks/toggle_acknowledge.h"

namespace pravik::sim {

ToggleAcknowledge::ToggleAcknowledge(RegisterStore& store, const Layout& layout, bool answers)
    : m_store(store), m_layout(layout), m_answers(answers)
{
    Claim(layout.request);
}

void ToggleAcknowledge::Write(std::uint32_t offset, std::uint32_t value)
{
    m_store.Poke(offset, value);
    if (!m_answers) {
        return;
    }
    const bool toggled = (value & m_layout.toggleBit) != 0;
    const std::uint32_t kept =
        m_store.Peek(m_layout.acknowledge) & ~(m_layout.acknowledgeBit | m_layout.copiedBits);
    m_store.Poke(m_layout.acknowledge,
                 kept | (toggled ? m_layout.acknowledgeBit : 0) | (value & m_layout.copiedBits));
}

}  // namespace pravik::sim
