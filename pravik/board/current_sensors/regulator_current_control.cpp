#include "pravik/board/current_sensors/regulator_current_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/graphics_device.h"

CRegulatorCurrentControl::CRegulatorCurrentControl(CGraphicsDevice* device)
    : CCurrentControl(device), m_pI2C(device->GetI2CControl())
{
}

void CRegulatorCurrentControl::SelectLine()
{
    m_pI2C->SetDDCLine(kRegulatorLine);
}

bool CRegulatorCurrentControl::ReadRegister(std::uint8_t address, std::uint8_t reg,
                                            std::uint8_t* bytes, std::uint32_t count)
{
    I2CResult status = 0;
    return m_pI2C != nullptr && m_pI2C->ReadRegister(address, reg, bytes, count, 0, &status) &&
           status == 0;
}

std::optional<std::uint8_t> CRegulatorCurrentControl::ReadRegister(std::uint8_t address,
                                                                   std::uint8_t reg)
{
    std::uint8_t value = 0;
    return ReadRegister(address, reg, &value, 1) ? std::optional<std::uint8_t>(value)
                                                 : std::nullopt;
}

double CRegulatorCurrentControl::ReadFailed(const char* owner)
{
    Error() << owner << "() - a register read failed" << std::endl;
    return 0.0;
}
