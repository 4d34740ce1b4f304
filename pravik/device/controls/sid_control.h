#pragma once

#include "pravik/device/controls/device_control.h"

// The serial id of a device.
class CSIDControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
