/*
 * Serves fixed counts given at construction, gated by the enable bit of the control register. That
 * register lives in the store and is looked up on each count read, so a change of the bit shows at
 * once.
 */
#include "pravik/platform/sim/blocks/gated_clock_counters.h"

#include <utility>

namespace pravik::sim {

namespace {

constexpr std::uint32_t kCountEnable = 1u << 0;

}  // namespace

GatedClockCounters::GatedClockCounters(RegisterStore& store, const Layout& layout,
                                       std::map<std::uint32_t, std::uint32_t> counts)
    : m_store(store), m_layout(layout), m_counts(std::move(counts))
{
    Claim(layout.control);
    // The end is the last byte: 3 counts from 0x100 claim 0x100 to 0x10B.
    Claim(layout.firstCount, layout.firstCount + 4 * layout.counts - 1);
}

std::uint32_t GatedClockCounters::Read(std::uint32_t offset)
{
    if (offset == m_layout.control) {
        return m_store.Peek(offset);
    }
    if ((m_store.Peek(m_layout.control) & kCountEnable) == 0) {
        return 0;
    }
    // The map may be sparse; a register without an entry reads 0 even while enabled.
    const auto found = m_counts.find((offset - m_layout.firstCount) / 4);
    return found == m_counts.end() ? 0 : found->second;
}

void GatedClockCounters::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == m_layout.control) {
        m_store.Poke(offset, value);
    }
}

}  // namespace pravik::sim
