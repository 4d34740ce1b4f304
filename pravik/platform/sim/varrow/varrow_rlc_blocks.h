#pragma once

#include <memory>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

class Machine;

// The RLC microcode RAM of a Varrow-family GPU: 2048 dwords behind 0x30E2 (address, moving on
// after every data access) and 0x30E3 (data), misreading the words of "varrow_rlc_misreads" ({word
// address: value read}). The RLC control 0x30C0 (bit 0 runs it), its clocks 0x306A, its reset
// 0x2008 and the registers cleared before a load (0x30C3, 0x30E7) are plain registers.
class VarrowRlcBlocks : public VarrowBlockGroup {
public:
    VarrowRlcBlocks(VarrowRegisterBlock& gpu, Machine& machine);

    IndexedStore& Ram() { return *m_ram; }

private:
    std::unique_ptr<MisreadingStore> m_ram;
};

}  // namespace pravik::sim
