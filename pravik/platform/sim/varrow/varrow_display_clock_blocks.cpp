/*
 * Adds the display clock dividers to the GPU and keeps a plain pointer for Dividers().
 */
#include "pravik/platform/sim/varrow/varrow_display_clock_blocks.h"

namespace pravik::sim {

VarrowDisplayClockBlocks::VarrowDisplayClockBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
{
    m_dividers = &gpu.AddBlock<DisplayClockDividers>(gpu);
}

}  // namespace pravik::sim
