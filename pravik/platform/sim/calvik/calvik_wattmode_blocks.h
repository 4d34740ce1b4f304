#pragma once

#include <memory>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

class Machine;

// The RLC microcode RAM of a Calvik APU: 2048 dwords behind 0xFCB (address, moving on after
// every data access) and 0xFCC (data), misreading the words of "rlc_misreads" ({word address:
// value read}). The RLC control 0xFC0, its clocks 0x3049, its reset 0x398, the registers
// cleared before a load, the status 0x1C0 and the DPM registers 0x19C and 0x1A1 are plain.
class CalvikWattmodeBlocks : public BlockGroup {
public:
    CalvikWattmodeBlocks(CalvikRegisterBlock& gpu, Machine& machine);

    IndexedStore& RlcRam() { return *m_ram; }

private:
    std::unique_ptr<MisreadingStore> m_ram;
};

}  // namespace pravik::sim
