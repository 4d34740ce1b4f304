#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A register block's registers as the space behind an index/data pair: address a is the dword
// at byte offset 4a of the block (banked training words behind a memory controller's pair).
// Addresses the block does not serve read all ones and drop writes. The space does not own the
// block, which is no block of a GPU.
class RegisterBlockSpace : public IndexedSpace {
public:
    explicit RegisterBlockSpace(RegisterBlock& block) : m_block(block) {}

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t address, std::uint32_t value) override;

private:
    static bool Addressable(std::uint32_t address) { return address <= 0x3FFFFFFF; }

    RegisterBlock& m_block;
};

}  // namespace pravik::sim
