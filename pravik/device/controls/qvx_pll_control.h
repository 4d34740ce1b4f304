#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// The video-decoder PLL of a device; also serves the video-encoder PLL.
class CQVXPLLControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // Programs the PLL for the requested clocks (10 kHz) and tells the clocks reached; the base
    // programs nothing.
    virtual bool SetClocks(std::uint32_t vclk, std::uint32_t* vclkReached, std::uint32_t dclk,
                           std::uint32_t* dclkReached, std::uint32_t flags);
};
