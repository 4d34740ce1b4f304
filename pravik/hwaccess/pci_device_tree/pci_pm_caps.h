#pragma once

#include <cstdint>

#include "pravik/hwaccess/pci_device_tree/pci_caps.h"

namespace pravik {

// The power-management capability (id 0x01).
class CPCIPMCaps : public CPCICaps {
public:
    explicit CPCIPMCaps(CPCIDevice* device) : CPCICaps(device, 0x01, 2) {}

    // The device's power state: 0 for D0 to 3 for D3.
    std::uint32_t GetPowerState() { return ReadRegister(4) & 0x3; }
};

}  // namespace pravik
