#pragma once

#include <array>

#include "pravik/platform/sim/blocks/clock_counter_block.h"
#include "pravik/platform/sim/blocks/did_divider_registers.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

// The GNB clock block of a Calvik APU: the clock test counter (select 0x1B7, clock id in bits
// 3:0, against the 100 MHz reference), the DID dividers of SCLK, LCLK, DCLK and VCLK (control
// 0x180/0x182/0x184/0x186, done bit 0 of the next register) whose writes show in the
// current-DID register 0x18A (bits 14:8, 6:0, 22:16 and 30:24), and the ECLK divider (DID in
// 0x188 bits 6:0, done bit 0 of 0x189). The display clocks' register 0x124 starts with both
// done bits (19 and 20) set.
//
// Parameters: "clocks_mhz" ({clock id: MHz} of the counter) and "dividers_unsettled" (true:
// no done bit ever sets).
class CalvikClockBlocks : public BlockGroup {
public:
    static constexpr std::size_t kDividerCount = 5;
    static constexpr std::size_t kEclk = 4;

    CalvikClockBlocks(CalvikRegisterBlock& gpu, Machine& machine);

    ClockCounterBlock& Counter() { return *m_counter; }
    DidDivider& Divider(std::size_t clock) { return m_dividers[clock]->Divider(); }

private:
    ClockCounterBlock* m_counter = nullptr;
    std::array<DidDividerRegisters*, kDividerCount> m_dividers{};
};

}  // namespace pravik::sim
