#pragma once

#include "pravik/platform/sim/blocks/display_clock_dividers.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

// The display clocks' dividers of a Varrow-family GPU (DisplayClockDividers).
class VarrowDisplayClockBlocks : public VarrowBlockGroup {
public:
    VarrowDisplayClockBlocks(VarrowRegisterBlock& gpu, Machine& machine);

    DisplayClockDividers& Dividers() { return *m_dividers; }

private:
    DisplayClockDividers* m_dividers = nullptr;
};

}  // namespace pravik::sim
