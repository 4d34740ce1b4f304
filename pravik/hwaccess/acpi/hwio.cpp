#include "pravik/hwaccess/acpi/hwio.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/memory.h"
#include "pravik/hwaccess/mmio.h"
#include "pravik/hwaccess/pci.h"
#include "pravik/platform/byte_fields.h"

namespace {

// Mapped address -> mapping handle, one entry per live mapping.
std::map<std::uint64_t, std::uint64_t>& Mappings()
{
    static std::map<std::uint64_t, std::uint64_t> mappings;
    return mappings;
}

std::string Hex(std::uint64_t value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

template <typename Value>
Value AllOnes()
{
    return static_cast<Value>(~Value{0});
}

template <typename Value, typename Read>
Value PciRead(const char* name, std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint16_t reg,
              Read read)
{
    Value value = AllOnes<Value>();
    read(*CHWService::Instance()->m_pPCIConfigSpaceAccess, &value);
    Debug() << "HWIO:" << name << " (0x" << Hex(bus, 2) << ",0x" << Hex(device, 2) << ",0x"
            << Hex(function, 2) << ") offset = 0x" << Hex(reg, 4) << ", value = 0x"
            << Hex(value, 2 * sizeof(Value)) << std::endl;
    return value;
}

template <typename Value>
Value MemRead(const char* name, std::uint32_t low, std::uint32_t high)
{
    std::uint8_t bytes[sizeof(Value)];
    std::fill(std::begin(bytes), std::end(bytes), 0xFF);
    CHWService::Instance()->m_pMemoryAccess->read(high, low, bytes, sizeof bytes, false);
    const auto value = static_cast<Value>(pravik::platform::GetField(bytes, 0, sizeof(Value)));
    Debug() << "HWIO:" << name << ", addr = 0x" << Hex((std::uint64_t{high} << 32) | low, 16)
            << ", value = 0x" << Hex(value, 2 * sizeof(Value)) << std::endl;
    return value;
}

template <typename Value>
void MemWrite(const char* name, std::uint32_t low, std::uint32_t high, Value value)
{
    Debug() << "HWIO:" << name << ", addr = 0x" << Hex((std::uint64_t{high} << 32) | low, 16)
            << ", value = 0x" << Hex(value, 2 * sizeof(Value)) << std::endl;
    std::uint8_t bytes[sizeof(Value)];
    pravik::platform::PutField(bytes, 0, sizeof(Value), value);
    CHWService::Instance()->m_pMemoryAccess->write(high, low, bytes, sizeof bytes, false);
}

const void* AsPointer(std::uint64_t address)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address));
}

}  // namespace

std::uint8_t HwioPciRead8(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint16_t reg)
{
    return PciRead<std::uint8_t>("pcir8", bus, device, function, reg, [&](PCI& pci, std::uint8_t* value) {
        pci.readByteEx(0, bus, device, function, reg, value);
    });
}

std::uint16_t HwioPciRead16(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint16_t reg)
{
    return PciRead<std::uint16_t>("pcir16", bus, device, function, reg, [&](PCI& pci, std::uint16_t* value) {
        pci.readWordEx(0, bus, device, function, reg, value);
    });
}

std::uint32_t HwioPciRead32(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint16_t reg)
{
    return PciRead<std::uint32_t>("pcir32", bus, device, function, reg, [&](PCI& pci, std::uint32_t* value) {
        pci.readDWordEx(0, bus, device, function, reg, value);
    });
}

std::uint8_t HwioMemRead8(std::uint32_t addressLow, std::uint32_t addressHigh)
{
    return MemRead<std::uint8_t>("memr8", addressLow, addressHigh);
}

std::uint16_t HwioMemRead16(std::uint32_t addressLow, std::uint32_t addressHigh)
{
    return MemRead<std::uint16_t>("memr16", addressLow, addressHigh);
}

std::uint32_t HwioMemRead32(std::uint32_t addressLow, std::uint32_t addressHigh)
{
    return MemRead<std::uint32_t>("memr32", addressLow, addressHigh);
}

void HwioMemWrite8(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint8_t value)
{
    MemWrite("memw8", addressLow, addressHigh, value);
}

void HwioMemWrite16(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint16_t value)
{
    MemWrite("memw16", addressLow, addressHigh, value);
}

void HwioMemWrite32(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t value)
{
    MemWrite("memw32", addressLow, addressHigh, value);
}

bool HwioMapMemory(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t size, std::uint64_t* mapped)
{
    *mapped = 0;
    std::uint64_t address = 0;
    std::uint64_t handle = 0;
    CHWService::Instance()->m_pMemoryMappedIO->map(addressLow, addressHigh, size, &address, &handle, 1);
    Debug() << "HWIO:map_memory, addr = 0x"
            << Hex((std::uint64_t{addressHigh} << 32) | addressLow, 16) << ", size = 0x"
            << Hex(size, 8) << ", ptr = " << AsPointer(address) << std::endl;
    if (address == 0) {
        return false;
    }
    Mappings()[address] = handle;
    *mapped = address;
    return true;
}

bool HwioUnmapMemory(std::uint64_t mapped)
{
    Debug() << "HWIO:unmap_memory, ptr = " << AsPointer(mapped) << std::endl;
    const auto found = Mappings().find(mapped);
    if (found == Mappings().end()) {
        return false;
    }
    CHWService::Instance()->m_pMemoryMappedIO->unmap(static_cast<std::uint32_t>(mapped),
                                                     static_cast<std::uint32_t>(mapped >> 32),
                                                     static_cast<std::uint32_t>(found->second),
                                                     static_cast<std::uint32_t>(found->second >> 32));
    Mappings().erase(found);
    return true;
}
