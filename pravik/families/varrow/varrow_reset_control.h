#pragma once

#include <cstdint>

#include "pravik/families/shared/engines/graphics_engine_reset_control.h"

// Soft resets of the graphics engine on Varrow GPUs, reset type 1 only: the mask's bits 0, 2
// and 16 to 19 (CP, RLC, GFX, CPF, CPC, CPG) go to 0x2008 as they stand, a reset of everything
// spares RLC, and 0x2418 is kept across the pulse; 95 busy and clean items (indices 38 to 47
// unassigned) of 0x2004, 0x2002 and the four shader engines' 0x2005, 0x2006, 0x200E and 0x200F
// read by name (at most 23 bytes).
class CVarrowResetControl : public CGraphicsEngineResetControl {
public:
    explicit CVarrowResetControl(CGraphicsDevice* device);

    bool ResetDevice(std::uint32_t type, std::uint32_t branchMask) override;
};
