#pragma once

#include "pravik/device/controls/device_control.h"

// The device's copy of the video BIOS power-state table; owned by the device like its
// controls.
class CWattmodeTable : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
