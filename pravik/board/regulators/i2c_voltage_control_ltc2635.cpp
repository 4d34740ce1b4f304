#include "pravik/board/regulators/i2c_voltage_control_ltc2635.h"

#include <array>
#include <cmath>

namespace {

constexpr std::uint8_t kWriteAndUpdateAll = 0x1F;
constexpr std::uint8_t kSelectReadBack = 0x10;
constexpr double kCodes = 4096.0;

}  // namespace

CI2CVoltageControlLTC2635::CI2CVoltageControlLTC2635(CI2CControl* i2c, std::uint32_t line,
                                                     std::uint8_t address7)
    : CI2CVoltageControl(i2c, line, static_cast<std::uint8_t>(address7 << 1))
{
}

bool CI2CVoltageControlLTC2635::Detect()
{
    m_bDetected = false;
    Debug() << "CI2CVoltageControlLTC2635M::Detect()." << std::endl;
    SelectLine();
    std::uint8_t value = 0;
    I2CResult status = 0;
    m_bDetected =
        m_pI2CControl->GetData(m_DeviceAddress | 1u, 1, &value, kI2CWholeTransaction, &status) &&
        status == 0;
    return m_bDetected;
}

bool CI2CVoltageControlLTC2635::SetVolt(double volts)
{
    if (!m_bDetected) {
        return false;
    }
    if (!(volts >= 0.0 && volts < kFullScale)) {
        Error() << "CI2CVoltageControlLTC2635M::SetVolt() - " << volts
                << " V is outside the DAC's 0-2.5 V" << std::endl;
        return false;
    }
    SelectLine();
    const auto code = static_cast<std::uint32_t>(volts * kCodes / kFullScale);
    std::array<std::uint8_t, 4> frame = {m_DeviceAddress, kWriteAndUpdateAll,
                                         static_cast<std::uint8_t>(code >> 4),
                                         static_cast<std::uint8_t>((code & 0x0Fu) << 4)};
    I2CResult status = 0;
    return m_pI2CControl->SetData(static_cast<std::uint32_t>(frame.size()), frame.data(),
                                  kI2CWholeTransaction, &status) &&
           status == 0;
}

bool CI2CVoltageControlLTC2635::GetVolt(double* volts)
{
    Debug() << "CI2CVoltageControlLTC2635M::GetVolt()." << std::endl;
    SelectLine();
    std::array<std::uint8_t, 4> buffer = {static_cast<std::uint8_t>(m_DeviceAddress | 1u),
                                          kSelectReadBack, 0, 0};
    I2CResult status = 0;
    m_pI2CControl->SetData(2, buffer.data(), kI2CWholeTransaction, &status);
    status = 0;
    if (!m_pI2CControl->GetData(m_DeviceAddress | 1u, 4, buffer.data(), kI2CWholeTransaction,
                                &status) ||
        status != 0) {
        Error() << "CI2CVoltageControlLTC2635M::GetVolt() - Failed to enable VErr." << std::endl;
        return false;
    }
    *volts = (buffer[1] * 16 + buffer[2] * 0.0625) * (1 / kCodes) * kFullScale;
    return true;
}
