#pragma once

#include <cstddef>

#include "pravik/device/controls/device_control.h"

// The SDMA engine's microcode.
class CSDMAControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // The bytes of the longest version text, terminator included.
    static constexpr std::size_t kVersionTextSize = 256;

    // Loads the microcode and writes its version text (at most kVersionTextSize bytes) to
    // versionText.
    virtual bool LoadUcode(char* versionText) = 0;
};
