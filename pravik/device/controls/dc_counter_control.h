#pragma once

#include "pravik/device/controls/device_control.h"

// Display-controller performance counters of a device.
class CDCCounterControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
