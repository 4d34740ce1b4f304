#pragma once

#include <cstdint>
#include <unordered_map>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// Video memory behind a GPU's register index/data pair: an index with the memory bit set
// (bit 31 of the index register) reaches memory instead of a register, at the byte address
// whose bits 30:0 the index holds and whose bits 62:31 the upper-index register holds (none:
// kNoUpperIndex, the window reaches the first 2 GB). The
// memory has a size (a power of two bytes) and aliases above it, as a memory whose high address
// lines are not connected: address a reaches byte a mod size. Never-written dwords read 0.
class FrameBufferWindow : public RegisterBlock {
public:
    static constexpr std::uint32_t kMemoryBit = 0x80000000;
    static constexpr std::uint32_t kNoUpperIndex = 0xFFFFFFFF;

    // Throws std::invalid_argument for a size that is no power of two of at least 1 MB.
    FrameBufferWindow(RegisterStore& store, std::uint32_t upperIndex, std::uint64_t size);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

    // The dword at a byte address (aliased), for tests.
    std::uint32_t Peek(std::uint64_t address) const;
    void Poke(std::uint64_t address, std::uint32_t value);
    // A faulty dword: it reads the value whatever is written to it.
    void Stick(std::uint64_t address, std::uint32_t value);

private:
    std::uint64_t Address(std::uint32_t offset);

    RegisterStore& m_store;
    std::uint32_t m_upperIndex;
    std::uint64_t m_size;
    std::unordered_map<std::uint64_t, std::uint32_t> m_dwords;
    std::unordered_map<std::uint64_t, std::uint32_t> m_stuck;
};

}  // namespace pravik::sim
