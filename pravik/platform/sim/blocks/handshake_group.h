#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

class VirtualClock;

// Handshakes whose registers overlap: several request bits of one control register, an
// acknowledge bit beside a request bit of another handshake (a PLL's control register with its
// lock request, its feedback-change request and the acknowledge bits of one of them). A write
// reaches every handshake of its register; a read shows the acknowledge bits of every handshake
// that has them in that register over the plain bits.
class HandshakeGroup : public RegisterBlock {
public:
    HandshakeGroup(RegisterStore& store, VirtualClock& clock) : m_store(store), m_clock(clock) {}

    // A handshake of the group, kept for its fault knobs.
    Handshake& Add(const Handshake::Layout& layout, const Handshake::Delay& delay);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    VirtualClock& m_clock;
    std::vector<std::unique_ptr<Handshake>> m_handshakes;
};

}  // namespace pravik::sim
