/*
 * Answers reads of the count register from the clock that the control register selects at that
 * moment, and passes other reads and the writes to the wrapped space.
 */
#include "pravik/platform/sim/blocks/frequency_counter.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kSelectBits = 0x1F;
constexpr unsigned kChannelBit = 18;
constexpr unsigned kCountShift = 17;
constexpr std::uint32_t kCountBits = 0x7FFF;
constexpr std::uint32_t kCountPeriod = 127;
constexpr std::uint32_t kCountUnits = 100;

}  // namespace

std::uint32_t FrequencyCounter::Count()
{
    const std::uint32_t control = m_store.Read(m_layout.control);
    const auto found = m_clocks.find({control & kSelectBits, (control >> kChannelBit) & 1u});
    const std::uint32_t clock = found == m_clocks.end() ? 0 : found->second;
    // Multiplying first keeps the precision: a clock of 10000 (100 MHz) counts 12700.
    const std::uint32_t count = clock * kCountPeriod / kCountUnits;
    // The added bit alternates between 1 and 0, so two successive reads of an unchanged clock
    // differ.
    return m_neverSettles ? count + (++m_reads & 1u) : count;
}

std::uint32_t FrequencyCounter::Read(std::uint32_t address)
{
    if (address != m_layout.count) {
        return m_store.Read(address);
    }
    return (Count() & kCountBits) << kCountShift;
}

}  // namespace pravik::sim
