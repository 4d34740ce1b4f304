#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A fan's tachometer as a GPU's fan controller measures it: the period register reads the
// cycles of the counting clock per revolution of the fan, 0 while the fan stands still. The
// fan's speed is a value a test sets; the register is read-only.
class FanTachometer : public RegisterBlock {
public:
    FanTachometer(std::uint32_t period, std::uint64_t countingHz, std::uint32_t rpm)
        : m_countingHz(countingHz), m_rpm(rpm)
    {
        Claim(period);
    }

    void SetRpm(std::uint32_t rpm) { m_rpm = rpm; }
    // A counting clock the chip selects while it runs (a divided reference).
    void SetCountingHz(std::uint64_t countingHz) { m_countingHz = countingHz; }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t, std::uint32_t) override {}

private:
    std::uint64_t m_countingHz;
    std::uint32_t m_rpm;
};

}  // namespace pravik::sim
