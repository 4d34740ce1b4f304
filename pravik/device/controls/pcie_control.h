#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// PCI Express debug and link speed of a device.
class CPCIEControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // Items of SetDebugControl.
    static constexpr std::uint32_t kLinkWidthItem = 2;

    // Highest link speed (1, 2 or 3) of the GPU and of its root port; 0 when the base cannot
    // tell.
    virtual std::uint32_t GetMaxLinkSpeed();
    virtual std::uint32_t GetMaxLinkSpeedRC();
    // Item kLinkWidthItem sets the link width to value lanes; the base sets nothing.
    virtual bool SetDebugControl(std::uint32_t item, std::uint32_t value);
};
