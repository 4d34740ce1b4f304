#pragma once

#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

// The PCIe port of a Varrow-family GPU in its own layout: the port registers sit at 0x10010000
// of the space behind 0xE/0xF, the speed control at 0x100100A4 (generation 2 and 3 enables in
// bits 0-1, change request bit 9, speed code in bits 14:13) and the width control at
// 0x100100A2 (requested width in bits 2:0, bit 8 reconfigures, current width in bits 6:4).
class VarrowPcieBlocks : public VarrowBlockGroup {
public:
    VarrowPcieBlocks(VarrowRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
