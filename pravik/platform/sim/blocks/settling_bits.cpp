/*
 * Decides on each read whether the bits have settled, from the reads and the virtual time since
 * the last write or construction. No timer runs: a write just resets both starting points.
 */
#include "pravik/platform/sim/blocks/settling_bits.h"

#include "pravik/platform/sim/virtual_clock.h"

namespace pravik::sim {

SettlingBits::SettlingBits(RegisterStore& store, VirtualClock& clock, const Layout& layout,
                           const HandshakeDelay& delay)
    : m_store(store), m_clock(clock), m_layout(layout), m_delay(delay), m_since(clock.Now())
{
    Claim(layout.offset);
}

std::uint32_t SettlingBits::Read(std::uint32_t offset)
{
    const std::uint32_t plain = m_store.Peek(offset) & ~m_layout.bits;
    // Both limits must be met, and the current read is not yet counted: with a delay of 2 reads,
    // the third is the first that can settle.
    const bool settled =
        !m_never && m_reads >= m_delay.reads && m_clock.Now() - m_since >= m_delay.ticks;
    ++m_reads;
    if (settled) {
        return plain | (m_layout.settled & m_layout.bits);
    }
    ++m_busyReads;
    // Busy is the complement within the settling bits: bits 0x3 with settled 0x1 read 0x2 while
    // busy.
    return plain | (~m_layout.settled & m_layout.bits);
}

void SettlingBits::Write(std::uint32_t offset, std::uint32_t value)
{
    m_store.Poke(offset, value);
    m_since = m_clock.Now();
    m_reads = 0;
}

}  // namespace pravik::sim
