#pragma once

#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

class Machine;

// The memory-controller arbiter set the SMC of a Varrow-family GPU reports in use, bits 8-15 of
// its own word 0x80000424 (VarrowPowerBlocks' own words): F0 (0x0A) from power-up, the rest of
// the word 0.
//
// Parameter: "smc_arbiter_set" (the set at start; 0x0A).
class VarrowArbiterBlocks : public VarrowBlockGroup {
public:
    static constexpr std::uint32_t kArbiterWord = 0x80000424;

    VarrowArbiterBlocks(VarrowRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
