#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// An index/data register pair onto one or more spaces (a port's register space, a controller's
// memory, a microcode RAM, a ROM window). The index register latches an address and, in its
// select bits, which space; the data register reads and writes that space at the address. With
// an increment, the address moves on after every data access, wrapping within the address bits,
// unless the index's hold bit is set (single accesses). The index register reads back the latch
// as it has moved on; data accesses while the select bits choose no space read all ones and are
// dropped.
class IndexDataPair : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t index;  // byte offsets of the two registers
        std::uint32_t data;
        std::uint32_t addressMask = 0xFFFFFFFF;  // index bits that address the space
        std::uint32_t selectMask = 0;            // index bits that choose the space
        std::uint32_t increment = 0;             // added to the address after a data access
        std::uint32_t hold = 0;                  // index bit that keeps the address where it is
        // A register of its own whose bit 0 turns the increment on (none: always on).
        std::optional<std::uint32_t> incrementControl{};
    };

    explicit IndexDataPair(const Layout& layout);

    // The space reached while the select bits, shifted down to bit 0, hold select. The pair does
    // not own it.
    void AddSpace(std::uint32_t select, IndexedSpace& space);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    IndexedSpace* Selected() const;
    std::uint32_t Address() const { return m_index & m_layout.addressMask; }
    void MoveOn();

    Layout m_layout;
    std::map<std::uint32_t, IndexedSpace*> m_spaces;
    std::uint32_t m_index = 0;
    std::uint32_t m_incrementControl = 0;
};

}  // namespace pravik::sim
