#pragma once

#include "pravik/platform/sim/generations/tamsel_generation_model.h"

namespace pravik::sim {

// The register BAR of a Tamsel-family GPU ("tamsel_registers"): the Tamsel generation's GPU
// (TamselGenerationModel) whose memory controller selects its MCDs by MC_CONFIG (2048: MCD in
// bits 5:4, a bit per MCD in bits 3:0) or the tile select (2088: MCD in bits 9:8, the same bits
// 3:0) and banks 2551-2553, 2597, 2599, 2603, 2647, 2696, 2707-2708, 2723-2730 and 2763 by MCD.
class TamselRegisterBlock : public TamselGenerationModel {
public:
    explicit TamselRegisterBlock(const ModelSetup& setup);
};

}  // namespace pravik::sim
