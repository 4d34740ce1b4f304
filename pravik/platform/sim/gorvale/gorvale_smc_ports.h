#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// The two index/data pairs onto the memory of a Gorvale-family SMC: 0x80/0x81, the power-state
// back end's pair, whose address moves on by a dword after every data access while bit 0 of
// the plain register 0x8A is set, and 0x82/0x83, the tools' pair, moving on while bit 8 is set.
// Addresses are byte addresses of dwords (bits 1:0 ignored); the index registers read back the
// latch as it has moved on. A write filter may change what a data write stores (the SMC's own
// control words).
class GorvaleSmcPorts : public RegisterBlock {
public:
    // The value stored for a data write of value at the address.
    using WriteFilter = std::function<std::uint32_t(std::uint32_t address, std::uint32_t value)>;

    GorvaleSmcPorts(RegisterStore& store, IndexedStore& memory);

    void SetWriteFilter(WriteFilter filter) { m_writeFilter = std::move(filter); }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    // The latch of the pair whose data register is at the offset.
    std::uint32_t& Latch(std::uint32_t dataOffset);
    void MoveOn(std::uint32_t dataOffset);

    RegisterStore& m_store;
    IndexedStore& m_memory;
    WriteFilter m_writeFilter;
    std::uint32_t m_plainIndex = 0;
    std::uint32_t m_incrementingIndex = 0;
};

// The mailbox of a Gorvale-family SMC: messages (all 32 bits) in 0x8B with the argument
// register 0x221, answers in 0x8C, which a message does not clear; halted while bit 0 of SMC
// word 0x80000000 or 0x80000004 is set.
Mailbox::Layout GorvaleSmcLayout();

}  // namespace pravik::sim
