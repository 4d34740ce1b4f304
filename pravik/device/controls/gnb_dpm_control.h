#pragma once

#include "pravik/device/controls/device_control.h"

// The LCLK DPM table of an APU.
class CGNBDPMControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
