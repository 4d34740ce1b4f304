#pragma once

#include "pravik/device/controls/device_control.h"

// Video-encoder status of a device.
class CQVNControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual bool IsQVNPoweredOff() { return false; }
    // Whether the status operations can be used.
    virtual bool GetQVNStatus() { return false; }
    virtual bool IsQVNActive() { return false; }
};
