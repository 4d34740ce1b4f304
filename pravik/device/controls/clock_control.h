#pragma once

#include "pravik/device/controls/device_control.h"

// Reads and sets the clocks of a device (clock values in 10 kHz units).
class CClockControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
