#pragma once

#include "pravik/platform/sim/blocks/space_blocks.h"
#include "pravik/platform/sim/blocks/stopping_clock_counter.h"
#include "pravik/platform/sim/generations/apu_smu_model.h"

namespace pravik::sim {

// The GNB clock counters in the SMU space of a Tezlin-generation APU (Tezlin, Yarrel): the
// dedicated LCLK (select 4) and SCLK (select 5) counter 0xC020003C (StoppingClockCounter), and the
// general counters with their control 0xC0500400 and twelve counts from 0xC0500404
// (GatedClockCounters).
//
// Parameters: "dedicated_clocks" ({select: clock in 10 kHz units}), "dedicated_running_reads"
// (reads before the dedicated count stops, 3) and "general_counts" ({index: count}).
class ApuClockCounterBlocks : public BlockGroup {
public:
    ApuClockCounterBlocks(ApuSmuModel& gpu, Machine& machine);

private:
    SpaceBlocks m_smuBlocks;
};

}  // namespace pravik::sim
