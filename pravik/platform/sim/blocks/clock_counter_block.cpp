/*
 * Works out the count at each read from the last value written and a table of clocks by id, so a
 * clock changed with SetClock shows at the next read without a new select.
 */
#include "pravik/platform/sim/blocks/clock_counter_block.h"

#include <utility>

namespace pravik::sim {

namespace {

constexpr std::uint32_t kCountShift = 17;
constexpr std::uint32_t kCountMask = 0x7FFF;
constexpr std::uint32_t kKeptBits = (1u << kCountShift) - 1;
constexpr std::uint32_t kCountsPerPeriod = 127;

}  // namespace

ClockCounterBlock::ClockCounterBlock(const Layout& layout,
                                     std::map<std::uint32_t, std::uint32_t> megahertzById)
    : m_layout(layout), m_megahertz(std::move(megahertzById))
{
    // The layout gives a dword index, claims take byte offsets.
    Claim(layout.select * 4);
}

std::uint32_t ClockCounterBlock::Read(std::uint32_t)
{
    const auto found = m_megahertz.find(m_select & m_layout.idMask);
    // An id without a clock counts 0.
    const std::uint32_t megahertz = found == m_megahertz.end() ? 0 : found->second;
    const std::uint32_t reference = m_layout.referenceMegahertz;
    // Adding half the reference rounds to nearest: 33 MHz against 100 gives (4191 + 50) / 100 =
    // 42.
    const std::uint32_t count = (megahertz * kCountsPerPeriod + reference / 2) / reference;
    return ((count & kCountMask) << kCountShift) | (m_select & kKeptBits);
}

}  // namespace pravik::sim
