#pragma once

#include <memory>

#include "pravik/platform/sim/blocks/config_dword_function.h"
#include "pravik/platform/sim/blocks/smc_clock_dividers.h"
#include "pravik/platform/sim/tezlin/tezlin_register_block.h"

namespace pravik::sim {

// The GNB clock block of a Tezlin APU: in the SMU space the DID dividers of SCLK, LCLK and the
// multimedia clocks (SmcClockDividers) beside the plain bypass bits 0xC0500118, the PLL fuses
// 0xC0500000 and the PLL's operating frequency 0xE0003020; the north bridge's functions 2 (DRAM
// clocks 0x94, 0x2E0) and 4 (core P-states 0x1E0-0x1FC, 0x15C, 0x260-0x26C) at 0:18.2 and
// 0:18.4. The display clocks' register MM 0x124 starts with both done bits (19 and 20) set.
//
// Parameters: "d18f2" and "d18f4" ({register: value}) and "dividers_unsettled" (true: no
// divider ever reads settled).
class TezlinClockBlocks : public BlockGroup {
public:
    TezlinClockBlocks(TezlinRegisterBlock& gpu, Machine& machine);

    DidDivider& Divider(SmcClockDividers::Clock clock) { return m_dividers->Divider(clock); }

private:
    std::unique_ptr<SmcClockDividers> m_dividers;
};

}  // namespace pravik::sim
