#pragma once

#include "pravik/platform/sim/farvale/farvale_register_block.h"
#include "pravik/platform/sim/generations/mc_tool_blocks.h"

namespace pravik::sim {

class Machine;

// The blocks of the Farvale memory controller's console tools (McToolBlocks), the readout
// answering in the MCD that MC_CONFIG bits 5:4 select for reads.
class FarvaleMcToolsBlocks : public McToolBlocks, public FarvaleBlockGroup {
public:
    FarvaleMcToolsBlocks(FarvaleRegisterBlock& model, Machine& machine);
};

}  // namespace pravik::sim
