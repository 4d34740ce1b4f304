/*
 * Computes the reached clock at once when the request is written, so a read of either register
 * just returns a stored value.
 */
#include "pravik/platform/sim/blocks/clock_synthesizer.h"

#include <algorithm>
#include <stdexcept>

namespace pravik::sim {

ClockSynthesizer::ClockSynthesizer(const Layout& layout, const Range& range)
    : m_layout(layout), m_range(range), m_clock(range.boot)
{
    Claim(layout.request);
    Claim(layout.reached);
    // A step of 0 would divide by zero in Write, and std::clamp needs minimum not above maximum.
    if (range.step == 0 || range.minimum > range.maximum) {
        throw std::invalid_argument("a clock synthesizer needs a step and a range");
    }
}

std::uint32_t ClockSynthesizer::Read(std::uint32_t offset)
{
    return offset == m_layout.request ? m_request : m_clock;
}

void ClockSynthesizer::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset != m_layout.request) {
        return;
    }
    m_request = value;
    // With a range of 30000 to 100000 and a step of 500, a request of 45678 gives 45500.
    const std::uint32_t held = std::clamp(value & kClockBits, m_range.minimum, m_range.maximum);
    m_clock = held - held % m_range.step;
}

}  // namespace pravik::sim
