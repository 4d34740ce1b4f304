#pragma once

#include "pravik/device/controls/device_control.h"

// PCI Express debug and link speed of a device.
class CPCIEControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
