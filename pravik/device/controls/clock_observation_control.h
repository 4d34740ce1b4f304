#pragma once

#include "pravik/device/controls/device_control.h"

// Clock-observation counters of a device.
class CClockObservationControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
