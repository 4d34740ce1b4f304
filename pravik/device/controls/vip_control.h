#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// The VIP bus of a device: up to four VIP devices with 4 KB of registers each.
class CVIPControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual bool Init() = 0;
    virtual bool RegRead(std::uint8_t vipDevice, std::uint32_t reg, std::uint32_t* value) = 0;
    virtual bool RegWrite(std::uint8_t vipDevice, std::uint32_t reg, std::uint32_t value) = 0;
};
