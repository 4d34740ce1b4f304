#pragma once

#include <array>

#include "pravik/platform/sim/blocks/clock_counter_block.h"
#include "pravik/platform/sim/blocks/did_divider_registers.h"
#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/glent/glent_register_block.h"

namespace pravik::sim {

// The GNB clock block of a Glent APU: the clock test counter (select 0x1B7, clock id in bits
// 3:0, counting against the 100 MHz reference) and the DID dividers of SCLK, LCLK, DCLK and
// VCLK (control 0x180/0x182/0x184/0x186, done bit 0 of the next register), whose writes show in
// the current-DID register 0x188 (bits 14:8, 6:0, 22:16 and 30:24).
//
// Parameters: "clocks_mhz" ({clock id: MHz} of the counter) and "dividers_unsettled" (true:
// no done bit ever sets).
class GlentClockBlocks : public BlockGroup {
public:
    static constexpr std::size_t kDividerCount = 4;

    GlentClockBlocks(GlentRegisterBlock& gpu, Machine& machine);

    ClockCounterBlock& Counter() { return *m_counter; }
    DidDivider& Divider(std::size_t clock);

private:
    ClockCounterBlock* m_counter = nullptr;
    std::array<DidDividerRegisters*, kDividerCount> m_dividers{};
};

}  // namespace pravik::sim
