/*
 * Times the acknowledge that follows a request. Write notes when a request starts and resets its
 * read count; Read weighs both against the delay and lays the acknowledge bit over the stored
 * register. The plain kind works the bit out on each read, while the toggled kind latches each
 * answer.
 */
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
    // The delay is chosen when it is checked, so a fault also affects a request already pending.
    m_fault = fault;
    m_late = late;
}

void Handshake::FollowToggle(std::uint32_t followedBits)
{
    m_toggled = true;
    m_followedBits = followedBits;
}

bool Handshake::DelayPassed() const
{
    const Delay& delay = m_fault == Fault::kLate ? m_late : m_delay;
    // Both parts must have passed: with reads 2 and ticks 0, two reads show the bit clear and the
    // third shows it set.
    return m_readsSinceRequest >= delay.reads && m_clock.Now() - m_requestedAt >= delay.ticks;
}

bool Handshake::Acknowledged()
{
    // Evaluated before the count goes up, so the current read does not count towards its own
    // delay.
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
    if (m_toggled) {
        return ReadToggled(plain);
    }
    return (plain & ~m_layout.acknowledgeBit) | (Acknowledged() ? m_layout.acknowledgeBit : 0);
}

void Handshake::Write(std::uint32_t offset, std::uint32_t value)
{
    // Taken before the store changes, since a toggled request is found by comparing the old and
    // new request bits.
    const std::uint32_t before = m_store.Peek(offset);
    m_store.Poke(offset, value & ~AcknowledgeBits(offset));
    if (offset != m_layout.request) {
        return;
    }
    if (m_toggled) {
        if (((before ^ value) & m_layout.requestBit) != 0) {
            StartToggledRequest(value);
        }
        return;
    }
    // Writing the bit again while it is set restarts the delay.
    m_requested = (value & m_layout.requestBit) != 0;
    if (m_requested) {
        StartRequest();
    }
}

void Handshake::StartRequest()
{
    m_requestedAt = m_clock.Now();
    m_readsSinceRequest = 0;
    ++m_requests;
}

// An answered request settles: its toggle and followed bits become what the register shows.
std::uint32_t Handshake::ReadToggled(std::uint32_t plain)
{
    if (m_requested && Acknowledged()) {
        // Ends the pending request, so later reads show the latched toggle and no longer count.
        m_requested = false;
        m_answeredToggle = m_requestedToggle;
        plain = (plain & ~m_followedBits) | m_requestedBits;
        m_store.Poke(m_layout.acknowledge, plain);
    }
    const bool toggle = m_fault == Fault::kStuck || m_answeredToggle;
    return (plain & ~m_layout.acknowledgeBit) | (toggle ? m_layout.acknowledgeBit : 0);
}

void Handshake::StartToggledRequest(std::uint32_t value)
{
    m_requested = true;
    m_requestedToggle = (value & m_layout.requestBit) != 0;
    // Captured now, so later writes that leave the request bit alone do not alter what the answer
    // shows.
    m_requestedBits = value & m_followedBits;
    StartRequest();
}

}  // namespace pravik::sim
