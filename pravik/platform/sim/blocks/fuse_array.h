#pragma once

#include <cstdint>
#include <map>

#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::sim {

// A chip's fuses as a space behind an index/data pair: fuse word w at address first + w reads
// what was programmed into it, 0 when nothing was; writes are dropped (software blows no fuse
// here), and addresses outside the words read 0.
class FuseArray : public IndexedSpace {
public:
    FuseArray(std::uint32_t first, std::uint32_t words) : m_first(first), m_words(words) {}

    // Throws std::out_of_range for a word past the array.
    void Program(std::uint32_t word, std::uint32_t value);

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t, std::uint32_t) override {}

private:
    std::uint32_t m_first;
    std::uint32_t m_words;
    std::map<std::uint32_t, std::uint32_t> m_values;
};

// A fuse array's words as the dwords of another space from an address on (an SMC's fuse words
// from 0xC0100000): address first + 4 x w reads array address w; writes are dropped.
class FuseWordWindow : public IndexedSpace {
public:
    FuseWordWindow(FuseArray& fuses, std::uint32_t first) : m_fuses(fuses), m_first(first) {}

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t, std::uint32_t) override {}

private:
    FuseArray& m_fuses;
    std::uint32_t m_first;
};

}  // namespace pravik::sim
