#pragma once

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/farvale/farvale_register_block.h"

namespace pravik::sim {

class Machine;

// The power-tune blocks of a Farvale GPU: the clock-gating and CAC registers behind the
// index/data pair 0x23E/0x23F (the coarse- and medium-grain gating indices 0-3 and 0x10-0x2B,
// the CAC weights 0x83-0x8E, 0xAB and 0xB7), which read back what was written. The registers
// the power-tune code writes directly (0x223, 0x2393, 0x96F, 0xA21) are plain registers.
//
// Parameter: "cg_indexed" ({index: value} the space holds at start, 0 elsewhere).
class FarvalePowerTuneBlocks : public FarvaleBlockGroup {
public:
    FarvalePowerTuneBlocks(FarvaleRegisterBlock& model, Machine& machine);

    IndexedStore& ClockGating() { return m_clockGating; }

private:
    IndexedStore m_clockGating;
};

}  // namespace pravik::sim
