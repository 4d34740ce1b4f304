#include "pravik/platform/sim/tamsel/tamsel_counters.h"

#include <utility>

#include "pravik/platform/sim/virtual_clock.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kTicksPerMicrosecond = VirtualClock::kFrequency / 1'000'000;
constexpr std::uint32_t kCountShift = 17;
constexpr std::uint32_t kCountMask = 0x7FFF;
constexpr std::uint32_t kIdMask = 0xFF;
constexpr std::uint32_t kKeptBits = (1u << kCountShift) - 1;

}  // namespace

TamselGpuClockCounter::TamselGpuClockCounter(VirtualClock& clock, std::uint32_t megahertz,
                                             bool stopped)
    : m_clock(clock), m_megahertz(megahertz), m_stopped(stopped)
{
}

std::uint32_t TamselGpuClockCounter::Read(std::uint32_t index) const
{
    if (index == kLow) {
        return static_cast<std::uint32_t>(m_latched);
    }
    return index == kHigh ? static_cast<std::uint32_t>(m_latched >> 32) : 0;
}

void TamselGpuClockCounter::Write(std::uint32_t index, std::uint32_t value)
{
    if (index != kLatch || (value & 1u) == 0) {
        return;
    }
    m_clock.Advance(kTicksPerMicrosecond);
    if (!m_stopped) {
        m_latched = m_clock.Now() / kTicksPerMicrosecond * m_megahertz;
    }
}

TamselClockCounterBlock::TamselClockCounterBlock(
    std::map<std::uint32_t, std::uint32_t> megahertzById)
    : m_megahertz(std::move(megahertzById))
{
}

std::uint32_t TamselClockCounterBlock::Read() const
{
    const auto found = m_megahertz.find(m_select & kIdMask);
    const std::uint32_t megahertz = found == m_megahertz.end() ? 0 : found->second;
    const std::uint32_t count = (megahertz * 127u + 50u) / 100u;
    return ((count & kCountMask) << kCountShift) | (m_select & kKeptBits);
}

}  // namespace pravik::sim
