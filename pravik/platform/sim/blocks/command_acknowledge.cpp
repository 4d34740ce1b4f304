/*
 * Handles a command entirely within the write: the acknowledgement is stored, the command logged,
 * and then its bit changes are applied to the store.
 */
#include "pravik/platform/sim/blocks/command_acknowledge.h"

namespace pravik::sim {

void CommandAcknowledge::Write(std::uint32_t offset, std::uint32_t value)
{
    const std::uint32_t command = value & m_layout.commandMask;
    const std::uint32_t field = m_layout.commandMask << m_layout.acknowledgeShift;
    if (m_deaf) {
        // The acknowledge field keeps its old value, while the other bits are still stored.
        m_store.Poke(offset, (value & ~field) | (m_store.Peek(offset) & field));
        return;
    }
    // With mask 0xF and shift 4, writing 0x3 stores 0x33.
    m_store.Poke(offset, (value & ~field) | (command << m_layout.acknowledgeShift & field));
    m_commands.push_back(command);
    const auto changes = m_changes.find(command);
    if (changes == m_changes.end()) {
        return;
    }
    for (const BitChange& change : changes->second) {
        // Clearing comes first, so a bit in both masks ends up set.
        m_store.Poke(change.offset, (m_store.Peek(change.offset) & ~change.clear) | change.set);
    }
}

}  // namespace pravik::sim
