#pragma once

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

class Machine;

// The DiDt ramping registers of a Varrow-family GPU behind the index/data pair 0x3280/0x3281:
// the control, weight and threshold registers of the SQ, DB, TD and TCP blocks (bases 0x00,
// 0x20, 0x40, 0x60), which read back what was written and 0 before.
class VarrowDidtBlocks : public VarrowBlockGroup {
public:
    VarrowDidtBlocks(VarrowRegisterBlock& gpu, Machine& machine);

    IndexedStore& Didt() { return m_didt; }

private:
    IndexedStore m_didt;
};

}  // namespace pravik::sim
