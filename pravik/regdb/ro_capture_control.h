#pragma once

#include "pravik/device/controls/device_control.h"

// The ring-oscillator capture of a device; the families build it.
class CROCaptureControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
