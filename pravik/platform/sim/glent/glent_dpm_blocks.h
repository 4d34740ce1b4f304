#pragma once

#include "pravik/platform/sim/glent/glent_register_block.h"

namespace pravik::sim {

// The engine-clock DPM of a Glent APU in its register BAR. The per-level registers (post
// dividers and enables 0x1A1-0x1A2, voltage indices 0x1E2, sleep dividers 0x1C9/0x20C, activity
// thresholds 0x1CA-0x1D2, sample periods 0x1D4-0x1DB) and the thermal thresholds 0x1CD are plain
// registers. The DPM control 0x1B8 forces the level of its bits 2:0 while bit 3 is set: the
// force shows in bit 2 of 0x181 (next to the engine divider's done bit) and the level in bits
// 11:9 and 17:15 of the current-level register 0x19B; clearing bit 3 clears the done bit. Bit 18
// (DPM running) reads back as written. The temperature register 0x19E reads the sensor in
// degrees plus 49 in bits 7:0.
//
// Parameters: "temperature_c" (the sensor, 0 to 206 degrees; 40 by default).
class GlentDpmBlocks : public BlockGroup {
public:
    GlentDpmBlocks(GlentRegisterBlock& gpu, Machine& machine);
};

}  // namespace pravik::sim
