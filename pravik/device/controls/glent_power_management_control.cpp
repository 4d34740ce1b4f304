#include "pravik/device/controls/glent_power_management_control.h"

#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"

#include "pravik/device/controls/membus_register.h"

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
