#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/sticky_status.h"
#include "pravik/platform/sim/yarrel/yarrel_register_block.h"

namespace pravik::sim {

// The registers of a Yarrel APU's device object beyond those of the Tezlin generation
// (ApuSmuDeviceBlocks): the revision in bits 31:28 of 0x1559, the ACP control 0x14E3 and the
// ACP status bit 0 of 0x5288 (plain registers), and the display's SISCL overflow status: bit 0
// of 0x4C2D stays set once raised until a write with bit 1 set clears it.
//
// Parameters: "revision" (bits 31:28 of 0x1559, 0).
class YarrelDeviceBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kRevision = 0x1559;
    static constexpr std::uint32_t kOverflowStatus = 0x4C2D;

    YarrelDeviceBlocks(YarrelRegisterBlock& gpu, Machine& machine);

    // The SISCL overflow status (byte offset 0x4C2D * 4, bit 0).
    StickyStatus& OverflowStatus() { return *m_overflowStatus; }

private:
    StickyStatus* m_overflowStatus;
};

}  // namespace pravik::sim
