#pragma once

#include "pravik/device/controls/device_control.h"

// Video-decoder status of a device.
class CQVXControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
