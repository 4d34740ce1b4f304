#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/controls/device_control.h"

namespace pravik {
class CPCIDevice;
}

// PCI Express debug and link speed of a device. Link speeds are Link Capabilities codes:
// 1 2.5 GT/s, 2 5 GT/s, 3 8 GT/s, 0 not determined.
class CPCIEControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // Control id of SetDebugControl that sets the link width to value lanes (the power-state
    // host's lane-width callback); non-zero answers success.
    static constexpr std::uint32_t kLinkWidthItem = 2;

    virtual bool GetDebugStatus(std::uint32_t code, std::uint32_t* value) = 0;
    virtual std::uint32_t SetDebugControl(std::uint32_t code, std::uint32_t value) = 0;
    virtual std::uint32_t ReadPCIEIndReg(std::uint32_t reg) = 0;
    virtual void WritePCIEIndReg(std::uint32_t reg, std::uint32_t value) = 0;
    virtual std::uint32_t ReadPCIEPortReg(std::uint32_t reg) = 0;
    virtual void WritePCIEPortReg(std::uint32_t reg, std::uint32_t value) = 0;
    // The fastest speed the device's link can run at; 0 with an Error line when it cannot be
    // read.
    virtual std::uint32_t GetMaxLinkSpeed();
    // The same for the port above the device (its parent in the PCI tree).
    virtual std::uint32_t GetMaxLinkSpeedRC();

protected:
    // The device's own function in the PCI device tree, or null.
    pravik::CPCIDevice* FindPCIFunction();
};

// The text of a 0-based speed code: 0 "2.5 GT/s", 1 "5 GT/s", 2 "8 GT/s", else "Unknown".
std::string LinkSpeedToString(std::uint32_t speed);
