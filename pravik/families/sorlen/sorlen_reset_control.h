#pragma once

#include "pravik/families/shared/engines/graphics_engine_reset_control.h"

// The graphics engine's soft reset of the Sorlen GPUs (reset type 1): the twelve blocks of the
// soft-reset register 8200 (names of at most 4 bytes), and the 49 status bits of the engine's
// two status registers (8196, 8197) with their names (at most 18 bytes); status 0 is a 4-bit
// field, the others one bit.
class CSorlenResetControl : public CGraphicsEngineResetControl {
public:
    explicit CSorlenResetControl(CGraphicsDevice* device);
};
