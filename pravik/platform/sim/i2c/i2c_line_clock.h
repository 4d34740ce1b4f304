#pragma once

#include <algorithm>
#include <cstdint>

#include "pravik/platform/sim/virtual_clock.h"

namespace pravik::sim {

// The clock of an I2C line a hardware engine drives: a byte takes 9 bit times (8 and the
// acknowledge), a START or a STOP one more.
class I2CLineClock {
public:
    static constexpr std::uint32_t kDefaultKilohertz = 100;
    static constexpr std::uint64_t kByteBits = 9;

    // 0 reads as 1 kHz.
    explicit I2CLineClock(std::uint32_t kilohertz = kDefaultKilohertz)
        : m_kilohertz(std::max<std::uint32_t>(kilohertz, 1))
    {
    }

    // Virtual clock ticks for that many bit times.
    std::uint64_t Ticks(std::uint64_t bits) const
    {
        return bits * (VirtualClock::kFrequency / 1000) / m_kilohertz;
    }

    // A status read of an engine whose transfer ends at endTick: true while it runs, after
    // moving virtual time on by up to a byte time, so that a poll that costs nothing still ends.
    bool Running(VirtualClock& clock, std::uint64_t endTick) const
    {
        const std::uint64_t now = clock.Now();
        if (now >= endTick) {
            return false;
        }
        clock.Advance(std::min(endTick - now, Ticks(kByteBits)));
        return true;
    }

private:
    std::uint32_t m_kilohertz;
};

}  // namespace pravik::sim
