#include "pravik/hwaccess/pci_device_tree/pci_device_type0.h"

namespace pravik {

namespace {

constexpr std::uint16_t kFirstBaseAddress = 0x10;
constexpr std::uint16_t kLastBaseAddress = 0x24;
constexpr std::uint32_t kIoSpaceBit = 0x1;
constexpr std::uint32_t kMemoryTypeMask = 0x6;
constexpr std::uint32_t kMemoryType64 = 0x4;

}  // namespace

CPCIDeviceType0::CPCIDeviceType0(std::uint8_t bus, std::uint8_t device, std::uint8_t function)
    : CPCIDevice(bus, device, function, "PCI_DEVICE_TYPE_0")
{
    ReadBaseAddresses();
}

void CPCIDeviceType0::ReadBaseAddresses()
{
    for (std::uint16_t reg = kFirstBaseAddress; reg <= kLastBaseAddress; reg += 4) {
        const std::uint32_t low = ReadConfig32(reg);
        std::uint64_t value = low;
        const std::uint16_t offset = reg;
        const bool io = (low & kIoSpaceBit) != 0;
        if (!io && (low & kMemoryTypeMask) == kMemoryType64 && reg < kLastBaseAddress) {
            reg += 4;
            value |= std::uint64_t{ReadConfig32(reg)} << 32;
        } else if (!io && low == 0) {
            continue;
        }
        m_BaseAddresses[m_BaseAddressCount++] = BaseAddress{value, offset};
    }
}

}  // namespace pravik
