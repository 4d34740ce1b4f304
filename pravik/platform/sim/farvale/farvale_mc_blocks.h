#pragma once

#include "pravik/platform/sim/farvale/farvale_register_block.h"
#include "pravik/platform/sim/generations/tamsel_mc_status.h"

namespace pravik::sim {

class Machine;

// The memory controller's own blocks on a Farvale-family GPU, beside the MCDs and banked
// registers of the model: the busy flags (0x394 bits 13:8) settle two reads after each write of
// 0x394; a training start (0xA32 bit 0) makes every MCD's done bits (0xA3A bits 31:30) show on
// the second read with that MCD selected. Unless the machine file gives them, the registers
// start as GDDR5 memory (0xA80 bits 31:28 = 5) with four channels (CHMAP 0x801 = 0x2000) in
// order (CHREMAP 0x802: channel i in bits 3i+2:3i holds i).
class FarvaleMcBlocks : public FarvaleBlockGroup, public TamselMcStatus {
public:
    FarvaleMcBlocks(FarvaleRegisterBlock& model, Machine& machine);
};

}  // namespace pravik::sim
