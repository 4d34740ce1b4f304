#pragma once

#include "pravik/device/controls/device_control.h"

// Clock and power gating, power numbers and power-management registers of a device.
class CPowerManagementControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
