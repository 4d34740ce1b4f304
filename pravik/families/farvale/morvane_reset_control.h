#pragma once

#include "pravik/families/shared/engines/graphics_engine_reset_control.h"

// Soft resets of the graphics engine's blocks on Morvane GPUs (and the graphics core of the
// Calvik APUs), reset type 1 only: the thirteen blocks of 8200 (names of at most 4 bytes); the
// engine's busy and clean bits (8196, and 8197 and 8198 for the two shader engines) read by
// name (at most 19 bytes).
class CMorvaneResetControl : public CGraphicsEngineResetControl {
public:
    explicit CMorvaneResetControl(CGraphicsDevice* device);
};
