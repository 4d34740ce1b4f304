#pragma once

#include <cstdint>

#include "pravik/families/shared/engines/graphics_engine_reset_control.h"

// Soft resets of the graphics engine's blocks on Gorvale GPUs, reset type 1 only: the fourteen
// blocks of 0x2008 (names of at most 4 bytes), the SPI block always with SC, a reset of every
// block sparing RLC, and 0x2418 kept across the pulse; the engine's busy and clean bits (0x2004,
// 0x2002, and 0x2005 and 0x2006 for the two shader engines) read by name (at most 19 bytes).
class CGVResetControl : public CGraphicsEngineResetControl {
public:
    explicit CGVResetControl(CGraphicsDevice* device);

    bool ResetDevice(std::uint32_t type, std::uint32_t branchMask) override;
};
