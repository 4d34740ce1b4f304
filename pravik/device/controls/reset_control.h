#pragma once

#include "pravik/device/controls/device_control.h"

// GPU reset of a device.
class CResetControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
