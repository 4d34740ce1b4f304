#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// Status bits that hardware sets when an event happens and that stay set until software clears
// them (underflow and error flags of display controllers and memory clients). A status bit reads
// set once its event happened since it was last cleared, and all the time while its condition
// lasts; writing a register with one of its clear bits set clears the status bits of that clear
// bit (write 1 to clear; the clear bit may be a status bit itself). Status bits are no storage;
// the registers' other bits are plain.
class StickyStatus : public RegisterBlock {
public:
    // Status bits and the bit whose write clears them.
    struct Clear {
        std::uint32_t statusBits;
        std::uint32_t clearBit;
    };

    struct Register {
        std::uint32_t offset;  // byte offset
        std::vector<Clear> clears;
    };

    StickyStatus(RegisterStore& store, const std::vector<Register>& registers);

    // An event that sets the status bits once.
    void Raise(std::uint32_t offset, std::uint32_t bits);
    // A condition that keeps the status bits set while it lasts.
    void SetCondition(std::uint32_t offset, std::uint32_t bits, bool on);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    struct State {
        std::vector<Clear> clears;
        std::uint32_t statusBits = 0;
        std::uint32_t latched = 0;
        std::uint32_t condition = 0;
    };

    State& At(std::uint32_t offset);

    RegisterStore& m_store;
    std::map<std::uint32_t, State> m_registers;
};

}  // namespace pravik::sim
