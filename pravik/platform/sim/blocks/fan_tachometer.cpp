/*
 * Turns the speed a test sets into clock cycles per revolution, computed afresh on each read.
 */
#include "pravik/platform/sim/blocks/fan_tachometer.h"

#include <algorithm>

namespace pravik::sim {

namespace {

constexpr std::uint64_t kSecondsPerMinute = 60;

}  // namespace

std::uint32_t FanTachometer::Read(std::uint32_t)
{
    if (m_rpm == 0) {
        return 0;
    }
    // 27000000 Hz at 1800 rpm gives 900000; the clamp keeps a very slow fan's period from wrapping
    // to a small one.
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(m_countingHz * kSecondsPerMinute / m_rpm, 0xFFFFFFFF));
}

}  // namespace pravik::sim
