/*
 * Each access meets both the store and the handshakes of its register: a write goes to the
 * handshakes first and the store last, a read starts from the store and lays acknowledge bits over
 * it.
 */
#include "pravik/platform/sim/blocks/handshake_group.h"

namespace pravik::sim {

Handshake& HandshakeGroup::Add(const Handshake::Layout& layout, const Handshake::Delay& delay)
{
    // Held by pointer so that the reference returned stays valid when the vector grows.
    m_handshakes.push_back(std::make_unique<Handshake>(m_store, m_clock, layout, delay));
    ClaimAll(*m_handshakes.back());
    return *m_handshakes.back();
}

std::uint32_t HandshakeGroup::Read(std::uint32_t offset)
{
    std::uint32_t value = m_store.Peek(offset);
    for (const auto& handshake : m_handshakes) {
        const std::uint32_t bits = handshake->AcknowledgeBits(offset);
        if (bits != 0) {
            value = (value & ~bits) | (handshake->Read(offset) & bits);
        }
    }
    return value;
}

void HandshakeGroup::Write(std::uint32_t offset, std::uint32_t value)
{
    std::uint32_t stored = value;
    for (const auto& handshake : m_handshakes) {
        if (handshake->Serves(offset)) {
            handshake->Write(offset, value);
            stored &= ~handshake->AcknowledgeBits(offset);
        }
    }
    // Stored last, so the register ends with the value written whatever a handshake left there;
    // acknowledge bits stay clear, as Read takes them from their handshakes.
    m_store.Poke(offset, stored);
}

}  // namespace pravik::sim
