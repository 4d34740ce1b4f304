#pragma once

#include "pravik/device/controls/clock_control.h"

// The clock control that sets and reads clocks through the video BIOS command tables; the
// base getter of a device whose image is valid creates it.
class CVANTABIOSClockControl : public CClockControl {
public:
    using CClockControl::CClockControl;
};
