#pragma once

#include "pravik/device/controls/device_control.h"

// The system management controller of a device: mailbox, RAM, monitors, TDP limits.
class CSMCControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
