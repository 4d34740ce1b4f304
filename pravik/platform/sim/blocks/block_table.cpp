#include "pravik/platform/sim/blocks/block_table.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>

namespace pravik::sim {

namespace {

struct Painted {
    std::uint32_t last;
    RegisterBlock* block;
};

using Canvas = std::map<std::uint32_t, Painted>;

// Lays the run over whatever the canvas held there, cutting what it covers.
void Paint(Canvas& canvas, const RegisterBlock::Run& run, RegisterBlock* block)
{
    auto at = canvas.lower_bound(run.first);
    if (at != canvas.begin()) {
        auto before = std::prev(at);
        if (before->second.last >= run.first) {
            const Painted cut = before->second;
            before->second.last = run.first - 1;
            if (cut.last > run.last) {
                canvas.emplace(run.last + 1, cut);
            }
        }
    }
    at = canvas.lower_bound(run.first);
    while (at != canvas.end() && at->first <= run.last) {
        const Painted covered = at->second;
        at = canvas.erase(at);
        if (covered.last > run.last) {
            canvas.emplace(run.last + 1, covered);
            break;
        }
    }
    canvas.emplace(run.first, Painted{run.last, block});
}

// Later paint covers earlier: the blocks go on last to first, so that the first keeps its claims.
void PaintAll(Canvas& canvas, const BlockTable::Blocks& blocks)
{
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        for (const RegisterBlock::Run& run : (*block)->Claims()) {
            Paint(canvas, run, block->get());
        }
    }
}

}  // namespace

RegisterBlock* BlockTable::Search(std::uint32_t offset) const
{
    if (m_entries.empty()) {
        return nullptr;
    }
    const std::size_t page = std::min<std::size_t>(offset >> kPageShift, m_pageStart.size() - 1);
    // A run that reaches into the next page is the first of its list, so it is searched too.
    const auto first = m_entries.begin() + m_pageStart[page];
    const auto last =
        page + 1 < m_pageStart.size()
            ? m_entries.begin() + std::min<std::size_t>(m_pageStart[page + 1] + 1, m_entries.size())
            : m_entries.end();
    const auto after = std::upper_bound(
        first, last, offset,
        [](std::uint32_t value, const Entry& entry) { return value < entry.first; });
    // The runs before the page's list end below the page, those after it start above the offset:
    // the neighbours found here are the offset's neighbours in the whole table.
    m_hits[1] = m_hits[0];
    Entry& hit = m_hits[0];
    if (after != m_entries.begin() && offset <= std::prev(after)->last) {
        hit = *std::prev(after);
        return hit.block;
    }
    hit.first = after == m_entries.begin() ? 0 : std::prev(after)->last + 1;
    hit.last =
        after == m_entries.end() ? std::numeric_limits<std::uint32_t>::max() : after->first - 1;
    hit.block = nullptr;
    return nullptr;
}

void BlockTable::Build(const Blocks& overlays, const Blocks& blocks)
{
    m_hits = {kNoHit, kNoHit};
    Canvas canvas;
    PaintAll(canvas, blocks);
    PaintAll(canvas, overlays);
    m_entries.clear();
    m_entries.reserve(canvas.size());
    for (const auto& [first, painted] : canvas) {
        m_entries.push_back({first, painted.last, painted.block});
    }
    const std::size_t pages =
        m_entries.empty()
            ? 0
            : std::min<std::size_t>((m_entries.back().last >> kPageShift) + 1, kMaxPages);
    m_pageStart.assign(pages, 0);
    std::size_t entry = 0;
    for (std::size_t page = 0; page < pages; ++page) {
        while (entry < m_entries.size() && m_entries[entry].last < page << kPageShift) {
            ++entry;
        }
        m_pageStart[page] = static_cast<std::uint32_t>(entry);
    }
}

}  // namespace pravik::sim
