/*
 * Turns virtual time into a 64-bit tick count taken only by a latch write, so low and high reads
 * between two latches belong to one count.
 */
#include "pravik/platform/sim/blocks/latched_clock_counter.h"

#include "pravik/platform/sim/virtual_clock.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kTicksPerMicrosecond = VirtualClock::kFrequency / 1'000'000;

}  // namespace

LatchedClockCounter::LatchedClockCounter(const Layout& layout, VirtualClock& clock,
                                         std::uint32_t megahertz, bool stopped)
    : m_layout(layout), m_clock(clock), m_megahertz(megahertz), m_stopped(stopped)
{
    Claim(layout.low);
    Claim(layout.high);
    Claim(layout.latch);
}

std::uint32_t LatchedClockCounter::Read(std::uint32_t offset)
{
    if (offset == m_layout.low) {
        return static_cast<std::uint32_t>(m_latched);
    }
    return offset == m_layout.high ? static_cast<std::uint32_t>(m_latched >> 32) : 0;
}

void LatchedClockCounter::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset != m_layout.latch || (value & 1u) == 0) {
        return;
    }
    // A stopped counter never takes a count, so both halves keep reading 0.
    if (!m_stopped) {
        // Dividing first counts whole microseconds: at 100 MHz the count moves in steps of 100.
        m_latched = m_clock.Now() / kTicksPerMicrosecond * m_megahertz;
    }
}

}  // namespace pravik::sim
