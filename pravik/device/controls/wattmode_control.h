#pragma once

#include "pravik/device/controls/device_control.h"

// Power-state modes and DPM levels of a device.
class CWattmodeControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // Whether the memory-controller microcode of the power-state library is in use.
    virtual bool MCUcodeInUse();
    // Loads that microcode.
    virtual bool LoadWMLibMcUcode();
};
