#pragma once

#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"

// The library's PCI device manager: builds the node class that fits each function's header.
class CPCIDeviceManagerPravik : public pravik::CPCIDeviceManager {
public:
    CPCIDeviceManagerPravik() = default;

    pravik::CPCIDevice* CreateDevice(std::uint8_t bus, std::uint8_t device,
                                     std::uint8_t function) override;
};
