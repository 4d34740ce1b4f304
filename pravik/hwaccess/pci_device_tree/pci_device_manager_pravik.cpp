#include "pravik/hwaccess/pci_device_tree/pci_device_manager_pravik.h"

#include "pravik/hwaccess/pci_device_tree/pci_device_host_bridge.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_type0.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_type1.h"

pravik::CPCIDevice* CPCIDeviceManagerPravik::CreateDevice(std::uint8_t bus, std::uint8_t device,
                                                          std::uint8_t function)
{
    if (bus == 0 && device == 0 && function == 0) {
        return new pravik::CPCIDeviceHostBridge();
    }
    switch (pravik::CPCIDevice(bus, device, function).GetHeaderType()) {
    case 0:
        return new pravik::CPCIDeviceType0(bus, device, function);
    case 1:
        return new pravik::CPCIDeviceType1(bus, device, function);
    default:
        return new pravik::CPCIDevice(bus, device, function);
    }
}
