#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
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
    // The block that claims the offset, or null.
    RegisterBlock* Find(std::uint32_t offset) const
    {
        if (m_entries.empty()) {
            return nullptr;
        }
        const std::size_t page =
            std::min<std::size_t>(offset >> kPageShift, m_pageStart.size() - 1);
        // A run that reaches into the next page is the first of its list, so it is searched too.
        const auto first = m_entries.begin() + m_pageStart[page];
        const auto last = page + 1 < m_pageStart.size()
                              ? m_entries.begin() + std::min<std::size_t>(m_pageStart[page + 1] + 1,
                                                                          m_entries.size())
                              : m_entries.end();
        const auto after = std::upper_bound(
            first, last, offset,
            [](std::uint32_t value, const Entry& entry) { return value < entry.first; });
        if (after == first) {
            return nullptr;
        }
        const Entry& entry = *std::prev(after);
        return offset <= entry.last ? entry.block : nullptr;
    }

private:
    static constexpr unsigned kPageShift = 12;
    static constexpr std::size_t kMaxPages = std::size_t{1} << 14;

    struct Entry {
        std::uint32_t first;
        std::uint32_t last;
        RegisterBlock* block;
    };

    std::vector<Entry> m_entries;
    // For each page, the first run that ends in it or later; the last page stands for all above.
    std::vector<std::uint32_t> m_pageStart;
};

}  // namespace pravik::sim
