#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// The two index/data pairs onto the memory of a Gorvale-family SMC: 0x80/0x81, whose address
// stays where it was written, and 0x82/0x83, whose address moves on by a dword after every data
// access while bit 8 of the plain register 0x8A is set. Addresses are byte addresses of dwords
// (bits 1:0 ignored); the index registers read back the latch as it has moved on.
class GorvaleSmcPorts : public RegisterBlock {
public:
    GorvaleSmcPorts(RegisterStore& store, IndexedStore& memory);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    // The latch of the pair whose data register is at the offset.
    std::uint32_t& Latch(std::uint32_t dataOffset);
    void MoveOn(std::uint32_t dataOffset);

    RegisterStore& m_store;
    IndexedStore& m_memory;
    std::uint32_t m_plainIndex = 0;
    std::uint32_t m_incrementingIndex = 0;
};

// The mailbox of a Gorvale-family SMC: messages (all 32 bits) in 0x8B with the argument
// register 0x221, answers in 0x8C, which a message does not clear; halted while bit 0 of SMC
// word 0x80000000 or 0x80000004 is set.
Mailbox::Layout GorvaleSmcLayout();

}  // namespace pravik::sim
