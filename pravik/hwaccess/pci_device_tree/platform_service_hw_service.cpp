#include "pravik/hwaccess/pci_device_tree/platform_service_hw_service.h"

#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/pci.h"
#include "pravik/platform/clock.h"

namespace {

constexpr std::uint16_t kFirstExtendedRegister = 0x100;

PCI& ConfigSpace()
{
    return *CHWService::Instance()->m_pPCIConfigSpaceAccess;
}

bool IsLegacy(std::uint16_t reg)
{
    return reg < kFirstExtendedRegister;
}

std::uint8_t LegacyRegister(std::uint16_t reg)
{
    return static_cast<std::uint8_t>(reg);
}

}  // namespace

pravik::CPlatformService* pravik::CPlatformService::Instance()
{
    static CPlatformServiceHWService service;
    return &service;
}

bool CPlatformServiceHWService::ReadConfig32(std::uint8_t bus, std::uint8_t device,
                                             std::uint8_t function, std::uint16_t reg,
                                             std::uint32_t* value)
{
    return IsLegacy(reg) ? ConfigSpace().readDWord(bus, device, function, LegacyRegister(reg), value)
                         : ConfigSpace().readDWordEx(0, bus, device, function, reg, value);
}

bool CPlatformServiceHWService::WriteConfig32(std::uint8_t bus, std::uint8_t device,
                                              std::uint8_t function, std::uint16_t reg,
                                              std::uint32_t value)
{
    return IsLegacy(reg) ? ConfigSpace().writeDWord(bus, device, function, LegacyRegister(reg), value)
                         : ConfigSpace().writeDWordEx(0, bus, device, function, reg, value);
}

bool CPlatformServiceHWService::ReadConfig16(std::uint8_t bus, std::uint8_t device,
                                             std::uint8_t function, std::uint16_t reg,
                                             std::uint16_t* value)
{
    return IsLegacy(reg) ? ConfigSpace().readWord(bus, device, function, LegacyRegister(reg), value)
                         : ConfigSpace().readWordEx(0, bus, device, function, reg, value);
}

bool CPlatformServiceHWService::WriteConfig16(std::uint8_t bus, std::uint8_t device,
                                              std::uint8_t function, std::uint16_t reg,
                                              std::uint16_t value)
{
    return IsLegacy(reg) ? ConfigSpace().writeWord(bus, device, function, LegacyRegister(reg), value)
                         : ConfigSpace().writeWordEx(0, bus, device, function, reg, value);
}

bool CPlatformServiceHWService::ReadConfig8(std::uint8_t bus, std::uint8_t device,
                                            std::uint8_t function, std::uint16_t reg,
                                            std::uint8_t* value)
{
    return IsLegacy(reg) ? ConfigSpace().readByte(bus, device, function, LegacyRegister(reg), value)
                         : ConfigSpace().readByteEx(0, bus, device, function, reg, value);
}

bool CPlatformServiceHWService::WriteConfig8(std::uint8_t bus, std::uint8_t device,
                                             std::uint8_t function, std::uint16_t reg,
                                             std::uint8_t value)
{
    return IsLegacy(reg) ? ConfigSpace().writeByte(bus, device, function, LegacyRegister(reg), value)
                         : ConfigSpace().writeByteEx(0, bus, device, function, reg, value);
}

void CPlatformServiceHWService::Sleep(std::uint32_t milliseconds)
{
    pravik::platform::Sleep(milliseconds);
}
