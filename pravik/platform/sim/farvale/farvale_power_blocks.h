#pragma once

#include "pravik/platform/sim/farvale/farvale_register_block.h"

namespace pravik::sim {

class Machine;

// What the power-state manager's Farvale back end needs of the GPU besides the Tamsel
// generation's blocks: the SMC's halt (message 16 sets the stop-mode bit 2 of its control
// register 130) and resume (17 clears it), which the back end waits on around every upload of
// a state. The argument register 0x207 and the SMC-stop status 0x1ACA are plain registers.
class FarvalePowerBlocks : public FarvaleBlockGroup {
public:
    FarvalePowerBlocks(FarvaleRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
