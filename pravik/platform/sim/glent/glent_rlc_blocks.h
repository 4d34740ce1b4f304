#pragma once

#include <memory>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/glent/glent_register_block.h"

namespace pravik::sim {

class Machine;

// The RLC microcode RAM of a Glent APU: 1024 dwords behind 0xFCB (address, moving on after
// every data access) and 0xFCC (data), misreading the words of "glent_rlc_misreads" ({word
// address: value read}). The RLC control 0xFC0 (bit 0 runs it), its clocks 0x3049, its reset
// 0x398, the registers cleared before a load (0xFC3-0xFD2) and the status 0x1C0 are plain
// registers.
class GlentRlcBlocks : public BlockGroup {
public:
    GlentRlcBlocks(GlentRegisterBlock& gpu, Machine& machine);

    IndexedStore& Ram() { return *m_ram; }

private:
    std::unique_ptr<MisreadingStore> m_ram;
};

}  // namespace pravik::sim
