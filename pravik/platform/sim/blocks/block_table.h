#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// Which block serves each offset of a GPU's register space, built once from the blocks' claims:
// disjoint runs sorted by offset. Among blocks the first that claims an offset has it; an overlay's
// claims lie over those of every block.
class BlockTable {
public:
    using Blocks = std::vector<std::unique_ptr<RegisterBlock>>;

    void Build(const Blocks& overlays, const Blocks& blocks);
    // The block that claims the offset, or null.
    RegisterBlock* Find(std::uint32_t offset) const
    {
        if (m_entries.empty()) {
            return nullptr;
        }
        const auto after = std::upper_bound(
            m_entries.begin(), m_entries.end(), offset,
            [](std::uint32_t value, const Entry& entry) { return value < entry.first; });
        if (after == m_entries.begin()) {
            return nullptr;
        }
        const Entry& entry = *std::prev(after);
        return offset <= entry.last ? entry.block : nullptr;
    }

private:
    struct Entry {
        std::uint32_t first;
        std::uint32_t last;
        RegisterBlock* block;
    };

    std::vector<Entry> m_entries;
};

}  // namespace pravik::sim
