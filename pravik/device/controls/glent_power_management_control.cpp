#include "pravik/device/controls/glent_power_management_control.h"

#include <cstdint>
#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"

#include "pravik/device/controls/membus_register.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kSmcIndex = 0x80;
constexpr std::uint32_t kSmcData = 0x81;

}  // namespace

CGlentPowerManagementControl::CGlentPowerManagementControl(CGraphicsDevice* device)
    : CPowerManagementControl(device)
{
    m_registers.push_back(std::make_unique<CRegisterFRIBBLE>(device));
}

double CGlentPowerManagementControl::ConvertSmuValue(std::uint32_t value, std::uint32_t conversion,
                                                     const char* owner)
{
    switch (conversion) {
    case 0:
        return value;
    case 1:
        return value / 32768.0;
    case 2:
    case 3:
        return value / 256.0;
    default:
        Debug() << owner << "::ConvertSMUReg() : Unsupported conversion type requested."
                << std::endl;
        return 0.0;
    }
}

std::uint32_t CGlentPowerManagementControl::ReadSmc(std::uint32_t address)
{
    m_pDevice->MMRegWrite32(kSmcIndex, address);
    return m_pDevice->MMRegRead32(kSmcData);
}

void CGlentPowerManagementControl::WriteSmc(std::uint32_t address, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(kSmcIndex, address);
    m_pDevice->MMRegWrite32(kSmcData, value);
}

void CGlentPowerManagementControl::ChangeSmc(std::uint32_t address, std::uint32_t keep,
                                             std::uint32_t set)
{
    WriteSmc(address, (ReadSmc(address) & keep) | set);
}
