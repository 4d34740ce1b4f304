#pragma once

#include "pravik/device/controls/device_control.h"

// The VIP bus of a device.
class CVIPControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
