#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

class VirtualClock;

// What has to pass from a request to its acknowledge.
struct HandshakeDelay {
    std::uint32_t reads = 0;  // reads of the acknowledge register that show it clear
    std::uint64_t ticks = 0;  // virtual time, in ticks of the machine's clock
};

// A request bit and the acknowledge (or done) bit it makes appear (PLLs, voltage clients, BACO,
// training, DMA). A write of the request register with the request bit set starts a request;
// the acknowledge bit then reads set once its delay has passed, a number of reads of the
// acknowledge register and a virtual time since the request, and stays set until a write
// clears the request bit or starts another request. Both registers keep their other bits as
// plain registers; they may be one register. The acknowledge bit is no storage: a write does not
// set it.
//
// Fault knobs: late (the acknowledge comes after the late delay), never (it never comes) and
// stuck (the acknowledge bit reads set whatever was requested).
//
// A toggled handshake (FollowToggle) starts a request on every write that inverts the request
// bit of the request register; once the delay has passed the acknowledge bit reads as the request
// bit and the followed bits of the request show in the acknowledge register; until then both read
// as they did.
class Handshake : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t request;  // byte offsets
        std::uint32_t requestBit;
        std::uint32_t acknowledge;
        std::uint32_t acknowledgeBit;
    };

    using Delay = HandshakeDelay;

    enum class Fault { kNone, kLate, kNever, kStuck };

    Handshake(RegisterStore& store, VirtualClock& clock, const Layout& layout, const Delay& delay);

    void SetFault(Fault fault, const Delay& late = {});
    // Switches to the toggled kind; followedBits of a request go into the acknowledge register
    // with its acknowledge.
    void FollowToggle(std::uint32_t followedBits);
    // Requests started so far.
    std::uint32_t Requests() const { return m_requests; }
    // Whether the acknowledge bit reads set now, without counting a read.
    bool Acknowledging() const
    {
        if (m_fault == Fault::kStuck) {
            return true;
        }
        return m_requested && m_fault != Fault::kNever && DelayPassed();
    }
    // The acknowledge bits this handshake shows in the register at the offset.
    std::uint32_t AcknowledgeBits(std::uint32_t offset) const
    {
        return offset == m_layout.acknowledge ? m_layout.acknowledgeBit : 0;
    }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    // Whether the delay of the request has passed, in reads and in virtual time.
    bool DelayPassed() const;
    // Whether this read of the acknowledge register sees the acknowledge; counts the read.
    bool Acknowledged();
    std::uint32_t ReadToggled(std::uint32_t plain);
    void StartToggledRequest(std::uint32_t value);
    void StartRequest();

    RegisterStore& m_store;
    VirtualClock& m_clock;
    Layout m_layout;
    Delay m_delay;
    Delay m_late;
    Fault m_fault = Fault::kNone;
    bool m_requested = false;
    std::uint64_t m_requestedAt = 0;
    std::uint32_t m_readsSinceRequest = 0;
    std::uint32_t m_requests = 0;
    bool m_toggled = false;
    std::uint32_t m_followedBits = 0;
    // The toggle the acknowledge shows until the pending one is answered, and the pending one.
    bool m_answeredToggle = false;
    bool m_requestedToggle = false;
    std::uint32_t m_requestedBits = 0;
};

}  // namespace pravik::sim
