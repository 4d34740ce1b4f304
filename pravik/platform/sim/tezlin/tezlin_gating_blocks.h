#pragma once

#include "pravik/platform/sim/blocks/apu_event_counters.h"
#include "pravik/platform/sim/tezlin/tezlin_register_block.h"

namespace pravik::sim {

// The SMU's power-gating event counters of a Tezlin APU (ApuEventCounters).
class TezlinGatingBlocks : public ApuEventCounters {
public:
    TezlinGatingBlocks(TezlinRegisterBlock& gpu, Machine& /*machine*/) : ApuEventCounters(gpu.Smu())
    {
    }
};

}  // namespace pravik::sim
