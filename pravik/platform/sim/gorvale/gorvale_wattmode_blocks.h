#pragma once

#include <memory>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class Machine;

// What the Gorvale power-state control needs of the GPU: the RLC microcode RAM of 2048 dwords
// behind 0x30CB (address, moving on after every data access) and 0x30CC (data), misreading the
// words of "gv_rlc_misreads" ({word address: value read}); and on the SMC the DPM step messages
// 0x18 (up) and 0x19 (down) moving the current state in bits 7:4 of 486, held between 0 and 15. The
// RLC control 0x30C0, its clocks 0x3049, its reset 0x2008 and the DPM registers 480 and 482 are
// plain registers. Built after the SMC's group.
class GorvaleWattmodeBlocks : public GorvaleBlockGroup {
public:
    GorvaleWattmodeBlocks(GorvaleRegisterBlock& gpu, Machine& machine);

    IndexedStore& RlcRam() { return *m_rlcRam; }

private:
    std::unique_ptr<MisreadingStore> m_rlcRam;
};

}  // namespace pravik::sim
