#pragma once

#include "pravik/device/controls/device_control.h"

// Memory-controller and memory-PHY tuning of a device.
class CMcControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
