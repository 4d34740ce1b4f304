#include "pravik/device/controls/glent_power_management_control.h"

#include <memory>

#include "pravik/device/controls/membus_register.h"

CGlentPowerManagementControl::CGlentPowerManagementControl(CGraphicsDevice* device)
    : CPowerManagementControl(device)
{
    m_registers.push_back(std::make_unique<CRegisterFRIBBLE>(device));
}
