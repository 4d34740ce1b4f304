#pragma once

#include "pravik/families/shared/engines/graphics_engine_reset_control.h"

// Soft resets of the graphics engine's blocks on Tamsel-family GPUs (reset type 1 only): the
// twelve blocks of 8200 (names of at most 4 bytes); the engine's busy and clean bits (8196, and
// 8197 and 8198 for the two shader engines) read by name (at most 18 bytes).
class CTamselResetControl : public CGraphicsEngineResetControl {
public:
    explicit CTamselResetControl(CGraphicsDevice* device);
};
