#pragma once

#include "pravik/platform/sim/blocks/latched_clock_counter.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

// The GPU clock counter of a Moxen APU (RLC_GPU_CLOCK_COUNT): a write of 1 to 0x30E6 latches the
// count into 0x30E4 (low) and 0x30E5 (high), at the 100 MHz reference clock's 100 ticks a
// microsecond.
//
// Parameters: "gpu_counter_stopped" (the counter stands still; false).
class MoxenClockBlocks : public BlockGroup {
public:
    MoxenClockBlocks(CalvikRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
