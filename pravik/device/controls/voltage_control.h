#pragma once

#include "pravik/device/controls/device_control.h"

// Reads and sets the supply voltages of a device (volts).
class CVoltageControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
