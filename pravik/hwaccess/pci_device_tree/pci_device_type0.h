#pragma once

#include <array>
#include <cstdint>

#include "pravik/hwaccess/pci_device_tree/pci_device.h"

namespace pravik {

// A function with a type 0 header and the base-address registers it has in use.
class CPCIDeviceType0 : public CPCIDevice {
public:
    struct BaseAddress {
        std::uint64_t value;   // raw register value; a 64-bit BAR carries the next register
        std::uint16_t offset;  // configuration offset of the register it came from
    };
    static constexpr std::size_t kMaxBaseAddresses = 6;

    CPCIDeviceType0(std::uint8_t bus, std::uint8_t device, std::uint8_t function);

    std::size_t GetBaseAddressCount() const { return m_BaseAddressCount; }
    const BaseAddress& GetBaseAddress(std::size_t index) const { return m_BaseAddresses.at(index); }

private:
    void ReadBaseAddresses();

    std::array<BaseAddress, kMaxBaseAddresses> m_BaseAddresses{};
    std::size_t m_BaseAddressCount = 0;
};

}  // namespace pravik
