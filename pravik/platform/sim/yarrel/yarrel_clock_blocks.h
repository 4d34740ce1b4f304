#pragma once

#include <memory>

#include "pravik/platform/sim/blocks/display_clock_dividers.h"
#include "pravik/platform/sim/blocks/smc_clock_dividers.h"
#include "pravik/platform/sim/yarrel/yarrel_register_block.h"

namespace pravik::sim {

// The GNB clock block of a Yarrel APU: in the SMU space the DID dividers of SCLK, LCLK and the
// multimedia clocks (SmcClockDividers) beside the plain bypass bits 0xC0500118, the PLL fuses
// 0xC0500000, the PLL's operating frequency 0xE0003020 and the deep-sleep word 0xC0200080; the
// display clocks' dividers in MM 0x124 (DisplayClockDividers), starting with both done
// bits set.
//
// Parameters: "dividers_unsettled" (true: no divider, SMU or display, ever reads settled).
class YarrelClockBlocks : public BlockGroup {
public:
    YarrelClockBlocks(YarrelRegisterBlock& gpu, Machine& machine);

    DidDivider& Divider(SmcClockDividers::Clock clock) { return m_dividers->Divider(clock); }
    DisplayClockDividers& DisplayDividers() { return *m_display; }

private:
    std::unique_ptr<SmcClockDividers> m_dividers;
    DisplayClockDividers* m_display = nullptr;
};

}  // namespace pravik::sim
