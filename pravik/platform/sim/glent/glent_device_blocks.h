#pragma once

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/glent/glent_register_block.h"

namespace pravik::sim {

// What the device object of a Glent APU reaches in its register BAR: the BIOS scratch register
// 0x184A of the aperture test and the RCU space behind the pair 0x40 (index, bits 12:0) and
// 0x41 (data).
//
// Parameters: "scratch_misreads" ({value written: value read back}) and "rcu" ({index: value}).
class GlentDeviceBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kRcuIndexBits = 0x1FFF;

    GlentDeviceBlocks(GlentRegisterBlock& gpu, Machine& machine);

    IndexedStore& Rcu() { return m_rcu; }

private:
    IndexedStore m_rcu;
};

}  // namespace pravik::sim
