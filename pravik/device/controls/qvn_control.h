#pragma once

#include "pravik/device/controls/device_control.h"

// Video-encoder status of a device.
class CQVNControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
