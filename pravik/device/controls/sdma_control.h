#pragma once

#include <cstddef>

#include "pravik/device/controls/device_control.h"

// The SDMA engine's microcode.
class CSDMAControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // The bytes of the longest version text, terminator included.
    static constexpr std::size_t kVersionTextSize = 256;

    // Loads the microcode and writes its version text, terminated, into the size bytes of
    // versionText; false, loading nothing, when the text does not fit.
    virtual bool LoadUcode(char* versionText, std::uint32_t size) = 0;
};
