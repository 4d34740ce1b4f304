#pragma once

#include <cstdint>

#include "pravik/hwaccess/pci_device_tree/pci_caps.h"

namespace pravik {

// The PCI Express capability (id 0x10): link capabilities, control and status.
class CPCIECaps : public CPCICaps {
public:
    explicit CPCIECaps(CPCIDevice* device) : CPCICaps(device, 0x10, 9) {}

    void SetASPML0s(bool on);
    bool IsASPML0sEnabled();
    void SetASPML1(bool on);
    bool IsASPML1Enabled();
    std::uint32_t GetMaxLinkWidth();
    std::uint32_t GetMaxLinkSpeed();
    std::uint32_t GetLinkCapabilities();
    std::uint32_t GetCurrentLinkSpeed();
    std::uint32_t GetNegotiatedLinkWidth();
    void SetTargetLinkSpeed(std::uint32_t speed);

private:
    void SetLinkControlBit(std::uint32_t bit, bool on);
};

}  // namespace pravik
