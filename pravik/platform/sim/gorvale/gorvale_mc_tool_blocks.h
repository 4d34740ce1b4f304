#pragma once

#include "pravik/platform/sim/generations/mc_tool_blocks.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class Machine;

// The blocks of the Gorvale memory controller's console tools (McToolBlocks), the readout
// answering in the MCD that the tile select 0x828 names in bits 10:8.
class GorvaleMcToolBlocks : public McToolBlocks {
public:
    GorvaleMcToolBlocks(GorvaleRegisterBlock& model, Machine& machine);
};

}  // namespace pravik::sim
