#include "pravik/hwaccess/pci_device_tree/pci_caps.h"

#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"

namespace pravik {

namespace {

constexpr std::uint32_t kCapabilityListBit = 1u << 20;  // status register bit 4
constexpr std::uint16_t kCapabilityPointerRegister = 0x34;
constexpr std::uint8_t kCapabilityPointerMask = 0xFC;  // the low two bits are reserved
constexpr std::uint8_t kFirstCapabilityOffset = 0x40;
// A header that reads all ones is no capability: the function went away, or its space past the
// standard header is closed to this user (Linux shows only 64 bytes to users other than root).
constexpr std::uint8_t kUnreadableId = 0xFF;
// 192 bytes of capability space hold at most 48 entries; a longer list is a cycle.
constexpr int kMaxCapabilityEntries = 48;

}  // namespace

CPCICaps::CPCICaps(CPCIDevice* device, std::uint16_t capabilityId, std::uint16_t sizeInDwords,
                   bool skipSearch)
    : m_pDevice(device), m_CapabilityId(capabilityId), m_SizeInDwords(sizeInDwords)
{
    if (device->GetHeaderType() > 1) {
        throw std::range_error(
            "CPCICaps::CPCICaps failed to construct - header type is not 0 or 1");
    }
    if (skipSearch) {
        return;
    }
    if ((device->ReadConfig32(0x04) & kCapabilityListBit) == 0) {
        throw std::range_error(
            "CPCICaps::CPCICaps failed to construct - capabilities list not present");
    }
    Search();
    if (!m_bFound) {
        throw std::range_error(
            "CPCICaps::CPCICaps failed to construct - capabilities block does not exist");
    }
}

void CPCICaps::Search()
{
    std::uint8_t pointer =
        static_cast<std::uint8_t>(m_pDevice->ReadConfig32(kCapabilityPointerRegister)) &
        kCapabilityPointerMask;
    for (int entry = 0; entry < kMaxCapabilityEntries; ++entry) {
        if (pointer == 0) {
            return;
        }
        const std::uint32_t header = m_pDevice->ReadConfig32(pointer);
        const std::uint8_t id = static_cast<std::uint8_t>(header);
        if (id == 0 || id == kUnreadableId) {
            return;
        }
        if (pointer < kFirstCapabilityOffset) {
            Warning() << "CPCICaps() - CapID pointer = " << unsigned{pointer} << " is invalid"
                      << std::endl;
            throw std::range_error(
                "CPCICaps::CPCICaps - encountered capability block pointer less than 64");
        }
        if (id == m_CapabilityId) {
            m_Offset = pointer;
            m_bFound = true;
            return;
        }
        const std::uint8_t next = static_cast<std::uint8_t>(header >> 8) & kCapabilityPointerMask;
        if (next == pointer) {
            Error() << "CPCICaps() - CAP PTR does not change, something is wrong!" << std::endl;
            return;
        }
        pointer = next;
    }
    Error() << "CPCICaps() - capability list does not end, something is wrong!" << std::endl;
}

std::uint32_t CPCICaps::ReadRegister(std::uint16_t offset)
{
    return m_pDevice->ReadConfig32(static_cast<std::uint16_t>(m_Offset + offset));
}

void CPCICaps::WriteRegister(std::uint16_t offset, std::uint32_t value)
{
    m_pDevice->WriteConfig32(static_cast<std::uint16_t>(m_Offset + offset), value);
}

}  // namespace pravik
