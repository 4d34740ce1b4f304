#pragma once

#include "pravik/device/controls/device_control.h"

// Reads the temperatures of a device and drives its fan.
class CThermalControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
