#pragma once

#include "pravik/platform/sim/blocks/selected_handshake.h"
#include "pravik/platform/sim/blocks/settling_bits.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class Machine;

// The memory controller's status blocks on a Gorvale-family GPU: the busy bits 13:8 of 0x394
// settle a number of reads after each write of 0x394 ("mc_busy_reads", default 2); a training
// start (0xA32 bit 0) makes each MCD's done bits (0xA3A bits 31:30) show on the second read
// with that MCD selected. The memory type, geometry, mode registers and the memory PLL are
// plain registers that the machine file gives per board.
class GorvaleMcConfigBlocks : public GorvaleBlockGroup {
public:
    GorvaleMcConfigBlocks(GorvaleRegisterBlock& model, Machine& machine);

    SettlingBits& McIdle() { return *m_idle; }
    SelectedHandshake& TrainingDone() { return *m_trainingDone; }

private:
    SettlingBits* m_idle = nullptr;
    SelectedHandshake* m_trainingDone = nullptr;
};

}  // namespace pravik::sim
