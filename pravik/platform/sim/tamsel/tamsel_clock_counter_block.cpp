#include "pravik/platform/sim/tamsel/tamsel_clock_counter_block.h"

#include <utility>

namespace pravik::sim {

namespace {

constexpr std::uint32_t kCountShift = 17;
constexpr std::uint32_t kCountMask = 0x7FFF;
constexpr std::uint32_t kKeptBits = (1u << kCountShift) - 1;

}  // namespace

TamselClockCounterBlock::TamselClockCounterBlock(
    std::map<std::uint32_t, std::uint32_t> megahertzById, std::uint32_t select,
    std::uint32_t referenceMegahertz, std::uint32_t idMask)
    : m_megahertz(std::move(megahertzById)),
      m_selectIndex(select),
      m_referenceMegahertz(referenceMegahertz),
      m_idMask(idMask)
{
}

std::uint32_t TamselClockCounterBlock::Read(std::uint32_t)
{
    const auto found = m_megahertz.find(m_select & m_idMask);
    const std::uint32_t megahertz = found == m_megahertz.end() ? 0 : found->second;
    const std::uint32_t count = (megahertz * 127u + m_referenceMegahertz / 2) / m_referenceMegahertz;
    return ((count & kCountMask) << kCountShift) | (m_select & kKeptBits);
}

}  // namespace pravik::sim
