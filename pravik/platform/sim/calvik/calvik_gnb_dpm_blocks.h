#pragma once

#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

// The SMU's LCLK DPM on a Calvik APU. Its words are plain SMU words: the eight LCLK F-states
// at 0x1F200 + 0x20n, the control word 0x1F300, the current F-state in bits 7:0 of 0x1F304 and
// the F-state to force at 0x1FDF0. Service 9 takes the table: with LCLK DPM on (bits 7:0 of
// the control word 1) the current F-state becomes the highest valid one (bits 7:0 of its word
// 1), with LCLK DPM off it stays. Service 0x1C moves the current F-state to the one in 0x1FDF0,
// and 0x1D releases it, leaving the current F-state where it is.
class CalvikGnbDpmBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kCurrentState = 0x1F304;
    static constexpr std::uint32_t kForcedState = 0x1FDF0;
    static constexpr std::uint32_t kFirstState = 0x1F200;
    static constexpr std::uint32_t kStateStride = 0x20;
    static constexpr std::uint32_t kControl = 0x1F300;
    static constexpr std::uint32_t kApplyService = 9;
    static constexpr std::uint32_t kForceService = 0x1C;

    CalvikGnbDpmBlocks(CalvikRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
