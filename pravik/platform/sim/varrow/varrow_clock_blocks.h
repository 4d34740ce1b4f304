#pragma once

#include "pravik/platform/sim/blocks/latched_clock_counter.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

// The GPU clock counter of a Varrow-family GPU (RLC_GPU_CLOCK_COUNT): a write of 1 to 0x30E6
// latches the count into 0x30E4 (low) and 0x30E5 (high), at the crystal's 27 ticks a
// microsecond.
//
// Parameters: "gpu_counter_stopped" (the counter stands still; false).
class VarrowClockBlocks : public VarrowBlockGroup {
public:
    VarrowClockBlocks(VarrowRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
