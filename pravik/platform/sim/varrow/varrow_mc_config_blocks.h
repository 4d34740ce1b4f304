#pragma once

#include "pravik/platform/sim/generations/mc_tool_blocks.h"
#include "pravik/platform/sim/generations/tamsel_mc_status.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

class Machine;

// The memory controller's status and tool blocks on a Varrow-family GPU: the busy bits of 0x394
// settling after the board's "mc_busy_reads" reads (default 2) and each MCD's sequencer done
// bits 31:30 of 0xA3A after a start on 0xA32 bit 0 (a training run or the end of a microcode
// load, whose words go to the plain register 0xA33) (TamselMcStatus); the DMA copy engine
// 0xC085-0xC089 with its busy bit 0x21A0 bit 22 over the video memory behind MM 0/1/6 and the
// DRAMs' mode-register readout in the MCD selected (McToolBlocks).
class VarrowMcConfigBlocks : public McToolBlocks, public TamselMcStatus {
public:
    VarrowMcConfigBlocks(VarrowRegisterBlock& model, Machine& machine);
};

}  // namespace pravik::sim
