#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A clock synthesizer (an engine or memory PLL) behind two registers. A write of the request
// register asks for a clock in 10 kHz units in bits 23:0; the bits above are the request's
// options, kept with it. The reached register (read-only) gives the clock the synthesizer
// makes: the requested clock, held inside its range and rounded down to a multiple of its
// step. Before the first request it runs at its boot clock. The request register reads back
// what was written.
class ClockSynthesizer : public RegisterBlock {
public:
    static constexpr std::uint32_t kClockBits = 0x00FFFFFF;

    struct Layout {
        std::uint32_t request;  // byte offsets
        std::uint32_t reached;
    };
    // Clocks in 10 kHz units.
    struct Range {
        std::uint32_t boot = 0;
        std::uint32_t minimum = 0;
        std::uint32_t maximum = kClockBits;
        std::uint32_t step = 1;
    };

    // Throws std::invalid_argument for a step of 0 or an empty range.
    ClockSynthesizer(const Layout& layout, const Range& range);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

    std::uint32_t Clock() const { return m_clock; }
    // The last request word, options included.
    std::uint32_t Request() const { return m_request; }

private:
    Layout m_layout;
    Range m_range;
    std::uint32_t m_request = 0;
    std::uint32_t m_clock;
};

}  // namespace pravik::sim
