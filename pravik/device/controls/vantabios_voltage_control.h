#pragma once

#include "pravik/device/controls/voltage_control.h"

// The voltage control that reaches the board's regulators as the video BIOS describes them;
// the base getter creates it.
class CVANTABIOSVoltageControl : public CVoltageControl {
public:
    using CVoltageControl::CVoltageControl;
};
