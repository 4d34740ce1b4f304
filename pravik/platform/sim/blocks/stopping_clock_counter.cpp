/*
 * Simulates a clock measurement: the falling start bit fixes the final count, and the reads after
 * it see the count settle. Control bits live in the store and the count in members, so what is
 * written to the upper half is dropped.
 */
#include "pravik/platform/sim/blocks/stopping_clock_counter.h"

#include <utility>

namespace pravik::sim {

namespace {

constexpr std::uint32_t kControlBits = 0xFFFF;
constexpr std::uint32_t kStartBit = 1u << 15;
constexpr std::uint32_t kSelectBits = 0xF;
constexpr unsigned kCountShift = 17;
constexpr std::uint32_t kCountBits = 0x7FFF;
constexpr std::uint32_t kCountPeriod = 127;
constexpr std::uint32_t kCountUnits = 100;

}  // namespace

StoppingClockCounter::StoppingClockCounter(RegisterStore& store, const Layout& layout,
                                           std::map<std::uint32_t, std::uint32_t> clocks)
    : m_store(store), m_layout(layout), m_clocks(std::move(clocks))
{
    Claim(layout.address);
}

std::uint32_t StoppingClockCounter::Read(std::uint32_t offset)
{
    std::uint32_t count = m_count;
    if (m_running != 0) {
        // The reads still to run are added on top, so the count falls to its final value: 2
        // running reads and a count of 127 give 129, 128, then 127.
        count += m_running--;
    }
    return (m_store.Peek(offset) & kControlBits) | ((count & kCountBits) << kCountShift);
}

void StoppingClockCounter::Write(std::uint32_t offset, std::uint32_t value)
{
    // Has to be worked out before the Poke replaces the old start bit.
    const bool started = (m_store.Peek(offset) & kStartBit) != 0 && (value & kStartBit) == 0;
    m_store.Poke(offset, value & kControlBits);
    if (started) {
        const auto found = m_clocks.find(value & kSelectBits);
        // A clock of 10000 (100 MHz) counts 12700; Read keeps only the low 15 bits of the count.
        m_count = found == m_clocks.end() ? 0 : found->second * kCountPeriod / kCountUnits;
        m_running = m_layout.runningReads;
    }
}

}  // namespace pravik::sim
