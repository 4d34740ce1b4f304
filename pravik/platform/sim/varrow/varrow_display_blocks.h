#pragma once

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/sticky_status.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

// The display status bits of a Varrow-family GPU beside the Tamsel generation's: the blender
// underflow bit 0 of each display controller (0x1B71, 0x1E71, 0x4171, 0x4471, 0x4771, 0x4A71;
// a write of bit 8 clears it) and the XDMA cache buffer underflow bit 12 of 0x3E3 (bit 14
// clears it); the MCIF latency pair 0x316/0x317, whose index 0x17 holds the write latency
// maximum (bits 31:16) and minimum.
class VarrowDisplayBlocks : public VarrowBlockGroup {
public:
    VarrowDisplayBlocks(VarrowRegisterBlock& gpu, Machine& machine);

    StickyStatus& Status() { return *m_status; }
    IndexedStore& WriteLatency() { return m_writeLatency; }

private:
    StickyStatus* m_status = nullptr;
    IndexedStore m_writeLatency;
};

}  // namespace pravik::sim
