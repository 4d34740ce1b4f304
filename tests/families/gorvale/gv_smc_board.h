#pragma once

#include <cstdint>
#include <vector>

#include "pravik/families/gorvale/gv_smc_control.h"
#include "pravik/frame/pravik_smc.h"
#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"
#include "tests/families/gorvale/gorvale_board.h"

namespace pravik::test {

using GorvaleSmcMap = sim::GorvaleSmcBlocks;

CGVSMCControl& GorvaleSmc();
sim::GorvaleSmcBlocks& GorvaleSmcSim();
// The ids of the messages the SMC got, in order.
std::vector<std::uint32_t> GorvaleSmcMessages();
// A big-endian field of a structure in SMC memory, bytes wide, at the byte address.
void WriteSmcField(std::uint32_t address, std::uint32_t value, unsigned bytes);

}  // namespace pravik::test
