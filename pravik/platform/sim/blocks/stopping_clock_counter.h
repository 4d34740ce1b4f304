#pragma once

#include <cstdint>
#include <map>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A dedicated clock counter of an APU's SMU in one register: bits 15:0 are its control and read
// back; a write that clears bit 15 while it was set starts a count of the clock bits 3:0 select.
// Bits 31:17 then read a count that still runs for a number of reads and then stands at
// f x 127 / 100 for a clock of f (10 kHz units). Clocks not given count 0.
class StoppingClockCounter : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t address;
        std::uint32_t runningReads;
    };

    // clocks: {select: clock in 10 kHz units}.
    StoppingClockCounter(RegisterStore& store, const Layout& layout,
                         std::map<std::uint32_t, std::uint32_t> clocks);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    Layout m_layout;
    std::map<std::uint32_t, std::uint32_t> m_clocks;
    std::uint32_t m_count = 0;
    std::uint32_t m_running = 0;
};

}  // namespace pravik::sim
