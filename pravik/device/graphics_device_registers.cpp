// The register access paths of a graphics device and the choice between them.
#include "pravik/device/graphics_device.h"

#include <algorithm>
#include <span>

#include "pravik/base/device_access.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"
#include "pravik/platform/mapped_memory.h"

namespace {

constexpr std::uint32_t kCommandRegister = 0x04;
constexpr std::uint16_t kCommandIODecode = 0x1;
constexpr std::uint16_t kCommandMemoryDecode = 0x2;
constexpr std::uint32_t kWaitDelayMicroseconds = 1000;
// The second GPU of a dual-GPU board: a display function of subclass "other" behind the
// board's own bridge.
constexpr std::uint8_t kDuomarSubclass = 0x80;
constexpr std::uint16_t kDuomarBridgeVendor = 0x10B5;

std::uint32_t Low(std::uint64_t value)
{
    return static_cast<std::uint32_t>(value);
}

std::uint32_t High(std::uint64_t value)
{
    return static_cast<std::uint32_t>(value >> 32);
}

bool Compares(std::uint32_t value, std::uint32_t expected, std::uint32_t mode)
{
    switch (mode) {
    case CGraphicsDevice::kWaitEqual:
        return value == expected;
    case CGraphicsDevice::kWaitBelow:
        return value < expected;
    case CGraphicsDevice::kWaitAbove:
        return value > expected;
    case CGraphicsDevice::kWaitNotEqual:
        return value != expected;
    default:
        return false;
    }
}

}  // namespace

bool CGraphicsDevice::TestRegAperture()
{
    return false;
}

bool CGraphicsDevice::MapMMRegAperture()
{
    if (m_bApertureMapped) {
        return true;
    }
    std::uint64_t window = 0;
    const std::uint32_t handle = Access().MapPhysicalMemory(
        Low(m_RegisterAperture), High(m_RegisterAperture), m_RegisterWindowSize, &window);
    if (handle == 0) {
        Error() << "CGraphicsDevice::MapMMRegAperture() - cannot map physical address 0x"
                << pravik::Hex(m_RegisterAperture, 16) << std::endl;
        return false;
    }
    m_bApertureMapped = true;
    m_RegisterWindowHandle = handle;
    m_RegisterWindow = window;
    return true;
}

bool CGraphicsDevice::DetectRegisterAperture()
{
    Debug() << "CGraphicsDevice::DetectRegisterAperture()" << std::endl;
    const std::uint16_t command = ReadPCIReg16(kCommandRegister);
    WritePCIReg16(kCommandRegister, command | kCommandIODecode | kCommandMemoryDecode);

    m_bRegisterAccessThroughIO = false;
    const bool memoryMapped = MapMMRegAperture() && TestRegAperture();
    if (!memoryMapped) {
        m_bRegisterAccessThroughIO = true;
        if (!TestRegAperture()) {
            return false;
        }
    }
    WritePCIReg16(kCommandRegister,
                  command | (memoryMapped ? kCommandMemoryDecode : kCommandIODecode));
    Debug() << "CGraphicsDevice::DetectRegisterAperture() - Detected valid "
               "register aperture. Using memory mapped aperture = "
            << (memoryMapped ? 1 : 0) << std::endl;
    return true;
}

bool CGraphicsDevice::RegisterDirectlyReachable(std::uint32_t offset) const
{
    return offset < m_RegisterWindowSize;
}

std::uint32_t CGraphicsDevice::ReadMMReg32(std::uint32_t offset)
{
    if (m_bRegisterAccessThroughIO) {
        WriteIOReg32(kIOIndexPort, offset);
        return ReadIOReg32(kIODataPort);
    }
    if (m_bApertureMapped) {
        if (RegisterDirectlyReachable(offset)) {
            return pravik::platform::Read32(m_RegisterWindow + (offset & ~3u));
        }
        pravik::platform::Write32(m_RegisterWindow + kMMIndexOffset, offset);
        return pravik::platform::Read32(m_RegisterWindow + kMMDataOffset);
    }
    std::uint32_t value = 0;
    if (RegisterDirectlyReachable(offset)) {
        return Access().ReadMMReg32(offset, &value) ? value : 0;
    }
    Access().WriteMMReg32(kMMIndexOffset, offset);
    return Access().ReadMMReg32(kMMDataOffset, &value) ? value : 0;
}

void CGraphicsDevice::WriteMMReg32(std::uint32_t offset, std::uint32_t value)
{
    if (m_bRegisterAccessThroughIO) {
        WriteIOReg32(kIOIndexPort, offset);
        WriteIOReg32(kIODataPort, value);
        return;
    }
    if (m_bApertureMapped) {
        if (RegisterDirectlyReachable(offset)) {
            pravik::platform::Write32(m_RegisterWindow + (offset & ~3u), value);
            return;
        }
        pravik::platform::Write32(m_RegisterWindow + kMMIndexOffset, offset);
        pravik::platform::Write32(m_RegisterWindow + kMMDataOffset, value);
        return;
    }
    if (RegisterDirectlyReachable(offset)) {
        Access().WriteMMReg32(offset, value);
        return;
    }
    Access().WriteMMReg32(kMMIndexOffset, offset);
    Access().WriteMMReg32(kMMDataOffset, value);
}

std::uint32_t CGraphicsDevice::MMRegRead32(std::uint32_t index)
{
    return ReadMMReg32(index * 4u);
}

void CGraphicsDevice::MMRegWrite32(std::uint32_t index, std::uint32_t value)
{
    WriteMMReg32(index * 4u, value);
}

std::uint32_t CGraphicsDevice::MMRegReadMany(std::uint32_t first, std::uint32_t* values,
                                             std::uint32_t count)
{
    const std::uint64_t start = std::uint64_t{first} * 4;
    if (m_bRegisterAccessThroughIO || !m_bApertureMapped || start >= m_RegisterWindowSize) {
        return 0;
    }
    const auto reachable = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(count, (m_RegisterWindowSize - start + 3) / 4));
    pravik::platform::ReadMany32(m_RegisterWindow + start, std::span(values, reachable));
    return reachable;
}

bool CGraphicsDevice::WaitForRegister(std::uint32_t index, std::uint32_t expected,
                                      std::uint32_t mask, std::uint32_t retries,
                                      std::uint32_t mode)
{
    for (std::uint32_t reads = 1;; ++reads) {
        if (Compares(MMRegRead32(index) & mask, expected & mask, mode)) {
            return true;
        }
        if (reads > retries) {
            return false;
        }
        MicroSecondDelay(kWaitDelayMicroseconds);
    }
}


bool CGraphicsDevice::IsDuomarSecondary()
{
    Debug() << "CGraphicsDevice::IsDuomarSecondary()" << std::endl;
    pravik::CPCIDevice* device = pravik::CPCIDeviceManager::Instance()->FindDevice(
        m_BusNumber, static_cast<std::uint8_t>(m_DevFn >> 3), static_cast<std::uint8_t>(m_DevFn & 7));
    if (device == nullptr) {
        Error() << "CGraphicsDevice::IsDuomarSecondary(), pDev is NULL!" << std::endl;
        return false;
    }
    auto* bridge = dynamic_cast<pravik::CPCIDevice*>(device->GetParent());
    Debug() << "CGraphicsDevice::IsDuomarSecondary(), pBR = " << static_cast<void*>(bridge)
            << ", pDev = " << static_cast<void*>(device) << std::endl;
    if (bridge == nullptr) {
        Warning() << "CGraphicsDevice::IsDuomarSecondary(), cannot find upstream bridge device!"
                  << std::endl;
        return false;
    }
    const std::uint16_t bridgeVendor = bridge->GetVendorID();
    const std::uint8_t subclass = device->GetSubClass();
    const bool secondary = subclass == kDuomarSubclass && bridgeVendor == kDuomarBridgeVendor;
    Debug() << "Vendor ID of Bridge = 0x" << std::hex << bridgeVendor << std::endl;
    Debug() << "Subclass of EP = 0x" << std::hex << unsigned{subclass} << std::endl;
    Debug() << "duomar secondary = " << secondary << std::endl;
    return secondary;
}
