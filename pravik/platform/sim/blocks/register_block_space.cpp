/*
 * Turns a dword address into the block's byte offset, so address 3 is offset 12. The range check
 * comes first, because 0x40000000 times 4 would wrap to offset 0 in 32 bits.
 */
#include "pravik/platform/sim/blocks/register_block_space.h"

namespace pravik::sim {

std::uint32_t RegisterBlockSpace::Read(std::uint32_t address)
{
    return Addressable(address) && m_block.Serves(address * 4) ? m_block.Read(address * 4)
                                                               : 0xFFFFFFFF;
}

void RegisterBlockSpace::Write(std::uint32_t address, std::uint32_t value)
{
    if (Addressable(address) && m_block.Serves(address * 4)) {
        m_block.Write(address * 4, value);
    }
}

}  // namespace pravik::sim
