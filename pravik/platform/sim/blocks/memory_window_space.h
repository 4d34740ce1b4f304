#pragma once

#include <cstdint>

#include "pravik/platform/sim/address_space.h"
#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::sim {

// A window onto a range of an address space (a ROM behind a register pair): the dword at byte
// address a of the window is the one at base + a; writes are dropped.
class MemoryWindowSpace : public IndexedSpace {
public:
    MemoryWindowSpace(AddressSpace& space, std::uint64_t base) : m_space(space), m_base(base) {}

    std::uint32_t Read(std::uint32_t address) override
    {
        return static_cast<std::uint32_t>(m_space.Read(m_base + address, 4));
    }
    void Write(std::uint32_t /*address*/, std::uint32_t /*value*/) override {}

private:
    AddressSpace& m_space;
    std::uint64_t m_base;
};

}  // namespace pravik::sim
