#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"

#include <stdexcept>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/settings.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager_pravik.h"
#include "pravik/hwaccess/pci_device_tree/pcie_caps.h"
#include "pravik/hwaccess/pci_device_tree/platform_service.h"

namespace pravik {

namespace {

constexpr std::uint16_t kVendorAti = 0x1002;
constexpr std::uint16_t kVendorAmd = 0x1022;
constexpr std::uint8_t kMaxBaseClass = 0x11;
constexpr std::uint8_t kUndefinedBaseClass = 0xFF;
constexpr std::uint8_t kFirstInvalidHeaderType = 3;
constexpr std::uint8_t kNorthBridgeLinkDevice = 8;
constexpr std::uint8_t kBridgeClass = 0x06;
constexpr std::uint8_t kHostBridgeSubClass = 0x00;
constexpr std::uint8_t kISABridgeSubClass = 0x01;
constexpr std::uint32_t kISABridgeDecodeEnable = 0x1;
constexpr std::uint32_t kISABridgeIOBaseMask = 0xFFFE;

bool IsRootLocation(const CPCIDevice* node)
{
    return node->GetBusNumber() == 0 && node->GetDeviceNumber() == 0 &&
           node->GetFunctionNumber() == 0;
}

bool IsHostBridge(CPCIDevice* node)
{
    return node->GetBaseClass() == kBridgeClass && node->GetSubClass() == kHostBridgeSubClass &&
           node->GetProgIF() == 0;
}

std::uint8_t SecondaryBusOf(CPCIDevice* node)
{
    return static_cast<std::uint8_t>(node->ReadConfig32(0x18) >> 8);
}

// A node's bus, device and function as the log names them, in hex.
struct Location {
    const CPCIDevice& node;
};

std::ostream& operator<<(std::ostream& out, Location location)
{
    const CPCIDevice& node = location.node;
    return out << std::hex << "(0x" << unsigned{node.GetBusNumber()} << ",0x"
               << unsigned{node.GetDeviceNumber()} << ",0x" << unsigned{node.GetFunctionNumber()}
               << ")";
}

}  // namespace

CPCIDeviceManager* CPCIDeviceManager::Instance()
{
    static CPCIDeviceManagerPravik manager;
    if (manager.m_pRoot == nullptr) {
        manager.DetectDevices();
    }
    return &manager;
}

CPCIDeviceManager::~CPCIDeviceManager() = default;

CPCIDevice* CPCIDeviceManager::CreateDevice(std::uint8_t /*bus*/, std::uint8_t /*device*/,
                                            std::uint8_t /*function*/)
{
    return nullptr;
}

void CPCIDeviceManager::DetectDevices()
{
    if (!m_Devices.empty()) {
        return;
    }
    Debug() << std::dec << "CPCIDeviceManager::DetectDevices - scanning bus ranges from 0 to "
            << g_EndOfBusNo << std::endl;
    ScanBuses(g_EndOfBusNo);
    Debug() << "CPCIDeviceManager::DetectDevices - detection loop complete" << std::endl;
    if (m_Devices.empty()) {
        return;
    }
    m_pRoot = m_Devices.front().get();
    m_VisitedBuses.reset();
    BuildDeviceTree(m_pRoot);
    Debug() << "== Current Device Tree ==" << std::endl;
    DumpDeviceTree();
    LinkMultiFunctionDevices();
    Debug() << "== Current Device Tree Dump Completed ==" << std::endl;
    ReportMissingParents();
}

void CPCIDeviceManager::ScanBuses(std::uint16_t busCount)
{
    for (std::uint16_t bus = 0; bus < busCount; ++bus) {
        for (std::uint16_t device = 0; device < m_DevicesPerBus; ++device) {
            for (std::uint16_t function = 0; function < m_FunctionsPerDevice; ++function) {
                const Probe next = ProbeFunction(static_cast<std::uint8_t>(bus),
                                                 static_cast<std::uint8_t>(device),
                                                 static_cast<std::uint8_t>(function));
                if (next == Probe::EndDevice) {
                    break;
                }
            }
        }
    }
}

CPCIDeviceManager::Probe CPCIDeviceManager::ProbeFunction(std::uint8_t bus, std::uint8_t device,
                                                          std::uint8_t function)
{
    CPlatformService* service = CPlatformService::Instance();
    std::uint32_t id = 0;
    if (!service->ReadConfig32(bus, device, function, 0x00, &id)) {
        return Probe::NextFunction;
    }
    const std::uint16_t vendor = static_cast<std::uint16_t>(id);
    if (vendor == 0xFFFF || vendor == 0) {
        if (bus == 0 && device == 0 && function == 0) {
            if (CPCIDevice* bridge = CreateDevice(0, 0, 0)) {
                m_Devices.emplace_back(bridge);
            }
            Debug() << "CPCIDeviceManager::FAKE HOST BRIDGE at PCI:00:00.0" << std::endl;
            return Probe::EndDevice;
        }
        return function == 0 ? Probe::EndDevice : Probe::NextFunction;
    }
    std::uint32_t classCode = 0;
    std::uint32_t header = 0;
    service->ReadConfig32(bus, device, function, 0x08, &classCode);
    service->ReadConfig32(bus, device, function, 0x0C, &header);
    if (IsInvalidFunction(bus, device, function, id, classCode, header)) {
        return Probe::EndDevice;
    }
    CPCIDevice* node = CreateDevice(bus, device, function);
    if (node == nullptr) {
        return Probe::EndDevice;
    }
    m_Devices.emplace_back(node);
    RecordISABridge(node);
    if (node->IsMultiFunction()) {
        return Probe::NextFunction;
    }
    return function == 0 ? Probe::EndDevice : Probe::NextFunction;
}

bool CPCIDeviceManager::IsInvalidFunction(std::uint8_t bus, std::uint8_t device,
                                          std::uint8_t function, std::uint32_t id,
                                          std::uint32_t classCode, std::uint32_t header) const
{
    const std::uint16_t vendor = static_cast<std::uint16_t>(id);
    const auto baseClass = static_cast<std::uint8_t>(classCode >> 24);
    const auto headerType = static_cast<std::uint8_t>((header >> 16) & 0x7F);
    const bool badClass = baseClass > kMaxBaseClass && baseClass != kUndefinedBaseClass;
    const bool badHeader = headerType >= kFirstInvalidHeaderType;
    const bool northBridgeLink = (vendor == kVendorAti || vendor == kVendorAmd) && bus == 0 &&
                                 device == kNorthBridgeLinkDevice;
    if (!badClass && !badHeader && !northBridgeLink) {
        return false;
    }
    Warning() << "CPCIDeviceManager::INVALID PCI DEVICE = 0x" << Hex(id >> 16, 8) << ", ven = 0x"
              << Hex(vendor, 8) << ", bn = 0x" << Hex(bus, 2) << ", dn = 0x" << Hex(device, 2)
              << ", fn = 0x" << Hex(function, 2) << ", class = 0x" << Hex(baseClass, 2)
              << ", Header Type = 0x" << Hex(headerType, 2) << std::endl;
    return true;
}

void CPCIDeviceManager::RecordISABridge(CPCIDevice* device)
{
    if (device->GetBaseClass() != kBridgeClass || device->GetSubClass() != kISABridgeSubClass ||
        device->GetProgIF() != 0) {
        return;
    }
    m_pISABridge = device;
    const std::uint32_t decode = device->ReadConfig32(0x40);
    if ((decode & kISABridgeDecodeEnable) != 0) {
        m_ISABridgeIOBase = decode & kISABridgeIOBaseMask;
    }
}

// Places every function of the node's secondary bus below it and descends into the bridges
// among them. Each bus is placed once and each function gets one parent, so bridges that
// name an already placed bus (themselves, or each other) end the descent.
bool CPCIDeviceManager::BuildDeviceTree(CPCIDevice* node)
{
    std::uint8_t secondary = 0;
    if (!IsRootLocation(node)) {
        secondary = SecondaryBusOf(node);
        if (secondary == 0) {
            Debug() << "CPCIDeviceManager::BuildDeviceTree() - invalid "
                       "secondary busnumber in Type 1 device at "
                    << Location{*node} << std::endl;
            return false;
        }
    }
    if (m_VisitedBuses.test(secondary)) {
        Debug() << "CPCIDeviceManager::BuildDeviceTree() - secondary bus 0x" << std::hex
                << unsigned{secondary} << " of Type 1 device at " << Location{*node}
                << " is already in the tree, ignoring" << std::endl;
        return false;
    }
    m_VisitedBuses.set(secondary);
    for (const std::unique_ptr<CPCIDevice>& entry : m_Devices) {
        CPCIDevice* child = entry.get();
        if (child == node || child == m_pRoot || IsRootLocation(child) ||
            child->GetBusNumber() != secondary || child->GetParent() != nullptr) {
            continue;
        }
        node->AddChild(child);
        if (child->GetHeaderType() == 1) {
            BuildDeviceTree(child);
        }
    }
    return true;
}

void CPCIDeviceManager::DumpDeviceTree()
{
    try {
        DumpNode(m_pRoot);
    } catch (const std::exception& error) {
        Error() << "Exception while traversing device tree : " << error.what() << std::endl;
    }
}

void CPCIDeviceManager::DumpNode(CPCIDevice* node)
{
    ++m_DumpDepth;
    try {
        CPCIECaps caps(node);
        Debug() << std::string(static_cast<std::size_t>(4 * m_DumpDepth - 4), '.')
                << "*** PCIE CAPS exist, LINK_CAP = 0x" << Hex(caps.GetLinkCapabilities(), 8)
                << std::endl;
    } catch (const std::range_error&) {
    }
    for (CPCIDeviceNode* childNode : node->GetChildren()) {
        auto* child = static_cast<CPCIDevice*>(childNode);
        if (!child->GetChildren().empty()) {
            DumpNode(child);
            continue;
        }
        try {
            CPCIECaps leafCaps(child);
        } catch (const std::range_error&) {
        }
    }
    --m_DumpDepth;
}

void CPCIDeviceManager::LinkMultiFunctionDevices()
{
    for (const std::unique_ptr<CPCIDevice>& entry : m_Devices) {
        CPCIDevice* node = entry.get();
        CPCIDevice* first = FindDevice(node->GetBusNumber(), node->GetDeviceNumber(), 0);
        if (first == nullptr || !first->IsMultiFunction()) {
            continue;
        }
        CPCIDevice* next = nullptr;
        for (const std::unique_ptr<CPCIDevice>& other : m_Devices) {
            if (other->GetBusNumber() == node->GetBusNumber() &&
                other->GetDeviceNumber() == node->GetDeviceNumber() &&
                other->GetFunctionNumber() > node->GetFunctionNumber() &&
                (next == nullptr || other->GetFunctionNumber() < next->GetFunctionNumber())) {
                next = other.get();
            }
        }
        node->SetNextFunction(next);
    }
}

void CPCIDeviceManager::ReportMissingParents()
{
    for (const std::unique_ptr<CPCIDevice>& entry : m_Devices) {
        CPCIDevice* node = entry.get();
        if (IsRootLocation(node) || node->GetParent() != nullptr || IsHostBridge(node)) {
            continue;
        }
        Error() << "CPCIDeviceManager::DetectDevices - missing parent of device: BN = 0x"
                << Hex(node->GetBusNumber(), 2) << ", DN = 0x" << Hex(node->GetDeviceNumber(), 2)
                << ", FN = 0x" << Hex(node->GetFunctionNumber(), 2) << ", DEVICE = 0x"
                << Hex(node->GetDeviceID(), 4) << ", VENDOR = 0x" << Hex(node->GetVendorID(), 4)
                << std::endl;
    }
}

CPCIDevice* CPCIDeviceManager::FindDevice(std::uint8_t bus, std::uint8_t device,
                                          std::uint8_t function) const
{
    for (const std::unique_ptr<CPCIDevice>& node : m_Devices) {
        if (node->GetBusNumber() == bus && node->GetDeviceNumber() == device &&
            node->GetFunctionNumber() == function) {
            return node.get();
        }
    }
    return nullptr;
}

CPCIDevice* CPCIDeviceManager::GetFirstDevice()
{
    m_Iterator = 0;
    return m_Devices.empty() ? nullptr : m_Devices.front().get();
}

CPCIDevice* CPCIDeviceManager::GetNextDevice()
{
    if (m_Iterator >= m_Devices.size()) {
        return nullptr;
    }
    ++m_Iterator;
    return m_Iterator < m_Devices.size() ? m_Devices[m_Iterator].get() : nullptr;
}

void CPCIDeviceManager::ReleaseDevices()
{
    m_Devices.clear();
    m_pRoot = nullptr;
    m_pISABridge = nullptr;
    m_ISABridgeIOBase = 0xFFFF;
    m_Iterator = 0;
}

}  // namespace pravik
