#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

class VirtualClock;

// A GPU's free-running clock counter: writing bit 0 of the latch register copies the count of
// reference clock ticks into the low and high registers, which read back the copy. It runs on
// the machine's virtual clock; a latch takes a microsecond, so a wait on the counter always
// ends unless the counter stopped.
class LatchedClockCounter : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t low;  // byte offsets
        std::uint32_t high;
        std::uint32_t latch;  // reads 0
    };

    LatchedClockCounter(const Layout& layout, VirtualClock& clock, std::uint32_t megahertz,
                        bool stopped);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    Layout m_layout;
    VirtualClock& m_clock;
    std::uint32_t m_megahertz;
    bool m_stopped;
    std::uint64_t m_latched = 0;
};

}  // namespace pravik::sim
