#pragma once

#include "pravik/device/controls/device_control.h"

// Display debug and stutter mode of a device.
class CDisplayControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
