#pragma once

#include "pravik/device/controls/device_control.h"

// Memory EDC counters, training counts and quality checks of a device.
class CEDCControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
