#include "pravik/families/sorlen/sorlen_pcie_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pcie_caps.h"

namespace {

constexpr std::uint32_t kSpeedControl = 0xA4;
constexpr std::uint32_t kGen2Enable = 1u << 0;
constexpr std::uint32_t kInitiate = 1u << 7;
constexpr std::uint32_t kCurrentRateGen2 = 1u << 11;
constexpr std::uint32_t kGen2Strap = 5383;
constexpr std::uint32_t kGen2StrapBit = 1u << 3;
constexpr std::uint32_t kSpeedPolls = 1000;
constexpr std::uint32_t kWidthByRequest = 2;

}  // namespace

std::uint32_t CSorlenPCIEControl::ChangeSpeedControl(std::uint32_t clear, std::uint32_t set)
{
    const std::uint32_t value = (ReadPCIEPortReg(kSpeedControl) & ~clear) | set;
    WritePCIEPortReg(kSpeedControl, value);
    return value;
}

bool CSorlenPCIEControl::SetTargetSpeeds(std::uint32_t target, const char* owner)
{
    pravik::CPCIDevice* endpoint = FindPCIFunction();
    if (endpoint == nullptr) {
        Error() << owner << "::SetLinkSpeed() - PCI device pointer to EP cannot be found."
                << std::endl;
        return false;
    }
    auto* port = dynamic_cast<pravik::CPCIDevice*>(endpoint->GetParent());
    if (port == nullptr) {
        Error() << owner << "::SetLinkSpeed() - PCI device pointer to RC cannot be found."
                << std::endl;
        return false;
    }
    pravik::CPCIECaps endpointCaps(endpoint);
    pravik::CPCIECaps portCaps(port);
    endpointCaps.SetTargetLinkSpeed(target);
    portCaps.SetTargetLinkSpeed(target);
    return true;
}

bool CSorlenPCIEControl::SetLinkSpeed(std::uint32_t speed)
{
    if (GetLinkSpeed() == speed) {
        Debug() << "CSorlenPCIEControl::SetLinkSpeed() - already at requested speed : " << std::dec
                << speed << std::endl;
        return true;
    }
    const bool gen2 = speed == 2;
    if (gen2) {
        m_pDevice->MMRegWrite32(kGen2Strap, m_pDevice->MMRegRead32(kGen2Strap) | kGen2StrapBit);
        ChangeSpeedControl(0, kGen2Enable);
    }
    ChangeSpeedControl(1u << 4, 1u << 3);
    ChangeSpeedControl(1u << 5, 1u << 6);
    ChangeSpeedControl((1u << 1) | (1u << 12) | (1u << 13), 0);
    const std::uint32_t base = ChangeSpeedControl(0, (1u << 8) | (1u << 9));
    const std::uint32_t target = gen2 ? 2 : 1;
    if (!SetTargetSpeeds(target)) {
        return false;
    }

    WritePCIEPortReg(kSpeedControl, base | kInitiate);
    const std::uint32_t expected = gen2 ? kCurrentRateGen2 : 0;
    std::uint32_t value = 0;
    bool reached = false;
    for (std::uint32_t poll = 0; poll < kSpeedPolls && !reached; ++poll) {
        value = ReadPCIEPortReg(kSpeedControl);
        reached = (value & kCurrentRateGen2) == expected;
    }
    bool result = true;
    if (!reached) {
        Error() << "CSorlenPCIEControl::SetLinkSpeed - Link speed not GEN" << std::dec << target
                << " after change." << std::endl;
        result = false;
    }
    if ((value & kInitiate) != 0) {
        Error() << "CBIFLibSorlen::SetLinkSpeed - Link speed change completion not detected."
                << std::endl;
        result = false;
    }
    return result;
}

bool CSorlenPCIEControl::SetLinkWidth(std::uint32_t lanes, std::uint32_t mode)
{
    if (mode == kWidthByRequest) {
        return CPCIEControlUlmar::SetLinkWidth(lanes, mode);
    }
    if (mode > kWidthByRequest) {
        Error() << "CBIFLibSorlen::SetLinkWidth - Link width change based on methods not "
                   "supported requested."
                << std::endl;
    }
    return false;
}
