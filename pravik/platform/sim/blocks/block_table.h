#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// Which block serves each offset of a GPU's register space, built once from the blocks' claims:
// disjoint runs sorted by offset. Among blocks the first that claims an offset has it; an overlay's
// claims lie over those of every block. A search looks only among the runs that reach into the
// offset's 4 KB page (the pages up to the last claimed one, and at most 64 MB of them).
class BlockTable {
public:
    using Blocks = std::vector<std::unique_ptr<RegisterBlock>>;

    void Build(const Blocks& overlays, const Blocks& blocks);
    // The block that claims the offset, or null. The runs or gaps the last two searches landed
    // in are remembered: a driver's accesses mostly go back and forth between two blocks (an
    // index/data pair and the register that starts what was copied through it).
    RegisterBlock* Find(std::uint32_t offset) const
    {
        for (const Entry& hit : m_hits) {
            if (offset >= hit.first && offset <= hit.last) {
                return hit.block;
            }
        }
        return Search(offset);
    }

private:
    static constexpr unsigned kPageShift = 12;
    static constexpr std::size_t kMaxPages = std::size_t{1} << 14;

    struct Entry {
        std::uint32_t first;
        std::uint32_t last;
        RegisterBlock* block;
    };

    RegisterBlock* Search(std::uint32_t offset) const;

    std::vector<Entry> m_entries;
    // For each page, the first run that ends in it or later; the last page stands for all above.
    std::vector<std::uint32_t> m_pageStart;
    // The offsets first to last the last searches found served by the block (null: a gap between
    // runs), the latest first; first above last when there was none since the table was built.
    static constexpr Entry kNoHit = {1, 0, nullptr};
    mutable std::array<Entry, 2> m_hits = {kNoHit, kNoHit};
};

}  // namespace pravik::sim
