#include "pravik/platform/sim/blocks/handshake.h"

#include "pravik/platform/sim/virtual_clock.h"

namespace pravik::sim {

Handshake::Handshake(RegisterStore& store, VirtualClock& clock, const Layout& layout,
                     const Delay& delay)
    : m_store(store), m_clock(clock), m_layout(layout), m_delay(delay)
{
    Claim(layout.request);
    Claim(layout.acknowledge);
}

void Handshake::SetFault(Fault fault, const Delay& late)
{
    m_fault = fault;
    m_late = late;
}

bool Handshake::Acknowledging() const
{
    if (m_fault == Fault::kStuck) {
        return true;
    }
    if (!m_requested || m_fault == Fault::kNever) {
        return false;
    }
    const Delay& delay = m_fault == Fault::kLate ? m_late : m_delay;
    return m_readsSinceRequest >= delay.reads && m_clock.Now() - m_requestedAt >= delay.ticks;
}

bool Handshake::Acknowledged()
{
    const bool due = Acknowledging();
    if (m_requested && m_fault != Fault::kStuck && m_fault != Fault::kNever) {
        ++m_readsSinceRequest;
    }
    return due;
}

std::uint32_t Handshake::Read(std::uint32_t offset)
{
    const std::uint32_t plain = m_store.Peek(offset);
    if (offset != m_layout.acknowledge) {
        return plain;
    }
    return (plain & ~m_layout.acknowledgeBit) | (Acknowledged() ? m_layout.acknowledgeBit : 0);
}

void Handshake::Write(std::uint32_t offset, std::uint32_t value)
{
    m_store.Poke(offset, value & ~AcknowledgeBits(offset));
    if (offset != m_layout.request) {
        return;
    }
    m_requested = (value & m_layout.requestBit) != 0;
    if (m_requested) {
        m_requestedAt = m_clock.Now();
        m_readsSinceRequest = 0;
        ++m_requests;
    }
}

}  // namespace pravik::sim
