#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "pravik/hwaccess/pci_device_tree/pci_device.h"

namespace pravik {

// A PCI-to-PCI bridge.
class CPCIDeviceType1 : public CPCIDevice {
public:
    CPCIDeviceType1(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                    std::string typeName = "PCI_DEVICE_TYPE_1")
        : CPCIDevice(bus, device, function, std::move(typeName))
    {
    }

    std::uint8_t GetSecondaryBus() { return static_cast<std::uint8_t>(ReadConfig32(0x18) >> 8); }
};

}  // namespace pravik
