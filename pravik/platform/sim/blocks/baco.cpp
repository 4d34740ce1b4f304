/*
 * Lets a handshake on the control register decide whether the chip is off, and derives which
 * offsets it serves from that state at each call. No separate power flag is kept, so a fault set
 * on the handshake shows in the served offsets too.
 */
#include "pravik/platform/sim/blocks/baco.h"

#include <algorithm>

namespace pravik::sim {

Baco::Baco(RegisterStore& store, VirtualClock& clock, const Layout& layout,
           const HandshakeDelay& delay)
    : m_layout(layout),
      m_mode(store, clock,
             Handshake::Layout{layout.control, layout.powerOffBit, layout.control, layout.modeBit},
             delay)
{
    Claim(layout.control);
}

bool Baco::Powered(std::uint32_t offset) const
{
    return std::any_of(
        m_layout.powered.begin(), m_layout.powered.end(),
        [offset](const Range& range) { return offset >= range.first && offset <= range.last; });
}

bool Baco::Serves(std::uint32_t offset) const
{
    // The claimed control register stays served in either state, so a write can still clear the
    // request and power the chip on.
    return ServesUnclaimed(offset) || RegisterBlock::Serves(offset);
}

bool Baco::ServesUnclaimed(std::uint32_t offset) const
{
    return Off() && !Powered(offset);
}

std::uint32_t Baco::Read(std::uint32_t offset)
{
    return offset == m_layout.control ? m_mode.Read(offset) : 0;
}

std::uint32_t Baco::HiddenBits(std::uint32_t offset) const
{
    return offset == m_layout.control ? m_layout.modeBit : 0;
}

void Baco::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == m_layout.control) {
        m_mode.Write(offset, value);
    }
}

}  // namespace pravik::sim
