#pragma once

#include "pravik/platform/sim/generations/tamsel_mc_status.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class Machine;

// The memory controller's status blocks on a Gorvale-family GPU (TamselMcStatus), the busy bits
// settling after the board's "mc_busy_reads" reads (default 2). The memory type, geometry, mode
// registers and the memory PLL are plain registers that the machine file gives per board.
class GorvaleMcConfigBlocks : public GorvaleBlockGroup, public TamselMcStatus {
public:
    GorvaleMcConfigBlocks(GorvaleRegisterBlock& model, Machine& machine);
};

}  // namespace pravik::sim
