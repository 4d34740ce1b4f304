#include "pravik/hwaccess/pci_device_tree/pcie_caps.h"

namespace pravik {

namespace {

constexpr std::uint16_t kLinkCapabilities = 0x0C;
constexpr std::uint16_t kLinkControlStatus = 0x10;
constexpr std::uint16_t kLinkControl2 = 0x30;
constexpr std::uint32_t kASPML0sBit = 0x1;
constexpr std::uint32_t kASPML1Bit = 0x2;

}  // namespace

void CPCIECaps::SetLinkControlBit(std::uint32_t bit, bool on)
{
    const std::uint32_t value = ReadRegister(kLinkControlStatus);
    WriteRegister(kLinkControlStatus, on ? (value | bit) : (value & ~bit));
}

void CPCIECaps::SetASPML0s(bool on)
{
    SetLinkControlBit(kASPML0sBit, on);
}

bool CPCIECaps::IsASPML0sEnabled()
{
    return (ReadRegister(kLinkControlStatus) & kASPML0sBit) != 0;
}

void CPCIECaps::SetASPML1(bool on)
{
    SetLinkControlBit(kASPML1Bit, on);
}

bool CPCIECaps::IsASPML1Enabled()
{
    return (ReadRegister(kLinkControlStatus) & kASPML1Bit) != 0;
}

std::uint32_t CPCIECaps::GetMaxLinkWidth()
{
    return (ReadRegister(kLinkCapabilities) >> 4) & 0x3F;
}

std::uint32_t CPCIECaps::GetMaxLinkSpeed()
{
    return ReadRegister(kLinkCapabilities) & 0xF;
}

std::uint32_t CPCIECaps::GetLinkCapabilities()
{
    return ReadRegister(kLinkCapabilities);
}

std::uint32_t CPCIECaps::GetCurrentLinkSpeed()
{
    return (ReadRegister(kLinkControlStatus) >> 16) & 0xF;
}

std::uint32_t CPCIECaps::GetNegotiatedLinkWidth()
{
    return (ReadRegister(kLinkControlStatus) >> 20) & 0x3F;
}

void CPCIECaps::SetTargetLinkSpeed(std::uint32_t speed)
{
    const std::uint32_t low = (ReadRegister(kLinkControl2) & 0xFFF0) | (speed & 0xF);
    const std::uint32_t high = ReadRegister(kLinkControl2) & 0xFFFF0000;
    WriteRegister(kLinkControl2, high | low);
}

}  // namespace pravik
