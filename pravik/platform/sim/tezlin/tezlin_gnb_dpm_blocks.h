#pragma once

#include <cstdint>

#include "pravik/platform/sim/tezlin/tezlin_register_block.h"

namespace pravik::sim {

// The SMU's LCLK DPM on a Tezlin APU. Its words are plain SMU words: the eight LCLK F-states at
// 0x3FD00 + 20n, the control word 0x3FDC8, the current F-state in bits 7:0 of 0x3FDCC and the
// F-state to force at 0x3FDF0. Service 0x1E starts LCLK DPM (0x3F818 bit 2 set) and moves the
// current F-state to the highest valid one (bits 31:24 of its word 1); 0x1F stops it, leaving
// the current F-state where it is. Service 0x1C moves the current F-state to the one in 0x3FDF0,
// and 0x1D releases it.
class TezlinGnbDpmBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kFirstState = 0x3FD00;
    static constexpr std::uint32_t kStateStride = 20;
    static constexpr std::uint32_t kControl = 0x3FDC8;
    static constexpr std::uint32_t kCurrentState = 0x3FDCC;
    static constexpr std::uint32_t kForcedState = 0x3FDF0;
    static constexpr std::uint32_t kStatus = 0x3F818;
    static constexpr std::uint32_t kRunning = 1u << 2;

    TezlinGnbDpmBlocks(TezlinRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
