#pragma once

#include "pravik/hwaccess/pci_device_tree/pci_device_type1.h"

namespace pravik {

// Function 0:0.0, the root of the tree.
class CPCIDeviceHostBridge : public CPCIDeviceType1 {
public:
    CPCIDeviceHostBridge() : CPCIDeviceType1(0, 0, 0, "PCI_DEVICE_HOST_BRIDGE") {}
};

}  // namespace pravik
