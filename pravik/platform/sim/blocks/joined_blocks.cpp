/*
 * Passes each access to the first block in list order that serves the offset, so an earlier block
 * hides a later one that overlaps it. Without an owner, reads give all ones and writes are
 * dropped.
 */
#include "pravik/platform/sim/blocks/joined_blocks.h"

#include <algorithm>

namespace pravik::sim {

bool JoinedBlocks::Serves(std::uint32_t offset) const
{
    return Owner(offset) != nullptr;
}

RegisterBlock* JoinedBlocks::Owner(std::uint32_t offset) const
{
    const auto found =
        std::find_if(m_blocks.begin(), m_blocks.end(),
                     [offset](RegisterBlock* block) { return block->Serves(offset); });
    return found == m_blocks.end() ? nullptr : *found;
}

std::uint32_t JoinedBlocks::Read(std::uint32_t offset)
{
    RegisterBlock* owner = Owner(offset);
    return owner == nullptr ? 0xFFFFFFFF : owner->Read(offset);
}

void JoinedBlocks::Write(std::uint32_t offset, std::uint32_t value)
{
    if (RegisterBlock* owner = Owner(offset)) {
        owner->Write(offset, value);
    }
}

}  // namespace pravik::sim
