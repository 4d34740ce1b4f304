#pragma once

#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class Machine;

// What the power-state manager's Gorvale back end needs of the GPU besides the SMC blocks: the
// SMC's own control words (bit 0 of 0x80000000 holds it in reset, bit 0 of 0x80000004 stops its
// clock, bit 24 of 0x80000004 reads 1 while its clock runs). Clearing the clock-stop bit starts
// the clock, the halt message 0x10 stops it until the resume message 0x11. The clock-generator
// space at 0xC0030000 + n and the power-management registers 0x1E0-0x20A, 0x221, 0x9D8 and
// 0xA80 are plain (SMC words and `dwords`).
//
// Parameters: "smc_in_reset" (the SMC starts held in reset, as before the back end loads it;
// default false), "smc_stays_halted" (writes never release the reset bit; default false).
class GorvalePowerBlocks : public GorvaleBlockGroup {
public:
    GorvalePowerBlocks(GorvaleRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
