#pragma once

#include "pravik/device/controls/device_control.h"

// The SDMA engine's microcode.
class CSDMAControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // Loads the microcode and writes its version text to versionText.
    virtual bool LoadUcode(char* versionText) = 0;
};
