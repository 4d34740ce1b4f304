#include "pravik/device/controls/pcie_control.h"

#include <array>
#include <exception>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"
#include "pravik/hwaccess/pci_device_tree/pcie_caps.h"

namespace {

constexpr std::uint32_t kFastestKnownSpeed = 3;

pravik::CPCIDevice* FindNode(CGraphicsDevice* device)
{
    const std::uint8_t devfn = device->GetDevFn();
    return pravik::CPCIDeviceManager::Instance()->FindDevice(device->GetBusNumber(),
                                                             static_cast<std::uint8_t>(devfn >> 3),
                                                             static_cast<std::uint8_t>(devfn & 7));
}

LogStream OperationError(const char* operation)
{
    return Error() << "CPCIEControl::" << operation << "() : ";
}

// Link Capabilities speed codes 1 to 3 as they are, any other 0; the node's missing PCI
// Express capability is an Error line and 0.
std::uint32_t ReadMaxLinkSpeed(pravik::CPCIDevice* node, const char* operation)
{
    try {
        pravik::CPCIECaps caps(node);
        const std::uint32_t speed = caps.GetMaxLinkSpeed();
        return speed <= kFastestKnownSpeed ? speed : 0;
    } catch (const std::exception& error) {
        OperationError(operation) << error.what() << std::endl;
        return 0;
    }
}

}  // namespace

pravik::CPCIDevice* CPCIEControl::FindPCIFunction()
{
    return FindNode(m_pDevice);
}

std::uint32_t CPCIEControl::GetMaxLinkSpeed()
{
    pravik::CPCIDevice* node = FindNode(m_pDevice);
    if (node == nullptr) {
        OperationError("GetMaxLinkSpeed")
            << "can't determine PCI device pointer for target device." << std::endl;
        return 0;
    }
    return ReadMaxLinkSpeed(node, "GetMaxLinkSpeed");
}

std::uint32_t CPCIEControl::GetMaxLinkSpeedRC()
{
    pravik::CPCIDevice* node = FindNode(m_pDevice);
    if (node == nullptr) {
        OperationError("GetMaxLinkSpeedRC")
            << "can't determine PCI device pointer for target device." << std::endl;
        return 0;
    }
    auto* port = dynamic_cast<pravik::CPCIDevice*>(node->GetParent());
    if (port == nullptr) {
        OperationError("GetMaxLinkSpeedRC")
            << "can't determine PCI device pointer for RC of target device." << std::endl;
        return 0;
    }
    return ReadMaxLinkSpeed(port, "GetMaxLinkSpeedRC");
}

std::string LinkSpeedToString(std::uint32_t speed)
{
    static const std::array<const char*, 3> kSpeeds = {"2.5 GT/s", "5 GT/s", "8 GT/s"};
    return speed < kSpeeds.size() ? kSpeeds[speed] : "Unknown";
}
