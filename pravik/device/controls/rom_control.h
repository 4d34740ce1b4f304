#pragma once

#include "pravik/device/controls/device_control.h"

// The flash chip that holds the video BIOS of a device.
class CRomControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
