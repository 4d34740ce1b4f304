#pragma once

#include "pravik/device/controls/device_control.h"

// The register-capture engine of a device over its register database. Building it may throw
// a std::exception, which the device's getter catches.
class CRegCaptureControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
