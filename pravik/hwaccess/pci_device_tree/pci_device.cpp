#include "pravik/hwaccess/pci_device_tree/pci_device.h"

#include <utility>

#include "pravik/hwaccess/pci_device_tree/platform_service.h"

namespace pravik {

CPCIDevice::CPCIDevice(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                       std::string typeName)
    : m_Bus(bus), m_Device(device), m_Function(function), m_TypeName(std::move(typeName))
{
}

std::uint64_t CPCIDevice::ReadConfig64(std::uint16_t reg)
{
    const std::uint64_t low = ReadConfig32(reg);
    const std::uint64_t high = ReadConfig32(static_cast<std::uint16_t>(reg + 4u));
    return low | (high << 32);
}

void CPCIDevice::WriteConfig64(std::uint16_t reg, std::uint32_t low, std::uint32_t high)
{
    WriteConfig32(reg, low);
    WriteConfig32(static_cast<std::uint16_t>(reg + 4u), high);
}

std::uint32_t CPCIDevice::ReadConfig32(std::uint16_t reg)
{
    std::uint32_t value = 0xFFFFFFFF;
    if (!CPlatformService::Instance()->ReadConfig32(m_Bus, m_Device, m_Function, reg, &value)) {
        return 0xFFFFFFFF;
    }
    return value;
}

void CPCIDevice::WriteConfig32(std::uint16_t reg, std::uint32_t value)
{
    CPlatformService::Instance()->WriteConfig32(m_Bus, m_Device, m_Function, reg, value);
}

std::uint16_t CPCIDevice::ReadConfig16(std::uint16_t reg)
{
    std::uint16_t value = 0xFFFF;
    if (!CPlatformService::Instance()->ReadConfig16(m_Bus, m_Device, m_Function, reg, &value)) {
        return 0xFFFF;
    }
    return value;
}

void CPCIDevice::WriteConfig16(std::uint16_t reg, std::uint16_t value)
{
    CPlatformService::Instance()->WriteConfig16(m_Bus, m_Device, m_Function, reg, value);
}

std::uint8_t CPCIDevice::ReadConfig8(std::uint16_t reg)
{
    std::uint8_t value = 0xFF;
    if (!CPlatformService::Instance()->ReadConfig8(m_Bus, m_Device, m_Function, reg, &value)) {
        return 0xFF;
    }
    return value;
}

void CPCIDevice::WriteConfig8(std::uint16_t reg, std::uint8_t value)
{
    CPlatformService::Instance()->WriteConfig8(m_Bus, m_Device, m_Function, reg, value);
}

bool CPCIDevice::IsMultiFunction()
{
    return (ReadConfig32(0x0C) & (1u << 23)) != 0;
}

}  // namespace pravik
