#pragma once

#include <array>

#include "pravik/platform/sim/blocks/apu_event_counters.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/yarrel/yarrel_register_block.h"

namespace pravik::sim {

// The power gating of a Yarrel APU: the SMU's event counters (ApuEventCounters) and the QVX
// power-gating request MM 0x38F8, whose bit 8 (0x5FF gates, 0x6FF powers up) shows in bit 1 of
// both status words 0x38FA and 0x38FB (bits 1:0 read 2 while gated, 0 while powered). The
// request's enable 0x38FC, the SDMA clock controls and the other gating registers are plain
// words.
//
// Parameters: "qvx_gating_follows" (true; false: the status words never show the gating).
class YarrelPowerBlocks : public ApuEventCounters {
public:
    YarrelPowerBlocks(YarrelRegisterBlock& gpu, Machine& machine);

    // The handshakes of 0x38FA and 0x38FB, for their fault knobs.
    Handshake& QvxStatus(std::size_t word) { return *m_qvxStatus.at(word); }

private:
    std::array<Handshake*, 2> m_qvxStatus{};
};

}  // namespace pravik::sim
