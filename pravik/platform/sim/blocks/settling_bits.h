#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

class VirtualClock;

// A status register whose bits settle (an engine that goes idle, a link that finishes
// training): from the start, and again after every write of the register, the settling bits
// read with their busy value until a number of reads of the register and a virtual time have
// passed; from then on they read with their settled value. The register's other bits are a
// plain register.
//
// Fault knob: never (the bits stay busy).
class SettlingBits : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t offset;  // byte offset
        std::uint32_t bits;
        std::uint32_t settled;  // the bits' value once settled
    };

    SettlingBits(RegisterStore& store, VirtualClock& clock, const Layout& layout,
                 const HandshakeDelay& delay);

    void SetNever(bool never) { m_never = never; }
    // Reads that found the bits busy so far.
    std::uint32_t BusyReads() const { return m_busyReads; }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    VirtualClock& m_clock;
    Layout m_layout;
    HandshakeDelay m_delay;
    bool m_never = false;
    std::uint64_t m_since = 0;
    std::uint32_t m_reads = 0;
    std::uint32_t m_busyReads = 0;
};

}  // namespace pravik::sim
