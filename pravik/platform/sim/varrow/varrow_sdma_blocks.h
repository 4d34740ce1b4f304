#pragma once

#include <array>
#include <cstdint>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

// The microcode RAMs of a Varrow-family GPU's two system-DMA engines, behind the address/data
// pairs 0x3400/0x3401 and 0x3600/0x3601; the address moves on by one after every data access.
class VarrowSdmaBlocks : public VarrowBlockGroup {
public:
    static constexpr std::size_t kEngines = 2;

    VarrowSdmaBlocks(VarrowRegisterBlock& gpu, Machine& machine);

    IndexedStore& Ram(std::size_t engine) { return m_rams[engine]; }

private:
    std::array<IndexedStore, kEngines> m_rams;
};

}  // namespace pravik::sim
