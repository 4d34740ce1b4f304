#pragma once

#include "pravik/device/controls/device_control.h"

// The video-decoder PLL of a device; also serves the video-encoder PLL.
class CQVXPLLControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;
};
