#include "pravik/board/current_sensors/vt1556_current_control.h"

#include <array>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/i2c_control.h"

namespace {

constexpr std::uint8_t kCoreAddress = 0xE0;
constexpr std::uint8_t kIOAddress = 0xE2;
constexpr std::uint8_t kIdRegister = 0x1A;
constexpr std::uint8_t kVT1556Id = 0x02;
constexpr std::uint8_t kStatusRegister = 0x0D;
constexpr std::uint8_t kGainRegister = 0x33;
constexpr std::uint8_t kOutputCurrentRegister = 0x34;
constexpr std::uint8_t kAdcSelectRegister = 0x87;
constexpr std::uint8_t kOverCurrent = 0x01;
constexpr double kScale = 100000.0 / 256.0;
const char kRead[] = "CZebDG_I2C_VT1556::ReadCurrent ";

}  // namespace

CVT1556CurrentControl::CVT1556CurrentControl(CGraphicsDevice* device, std::uint32_t senseDivisor)
    : CRegulatorCurrentControl(device), m_SenseDivisor(senseDivisor)
{
    if (m_pI2C == nullptr) {
        return;
    }
    SelectLine();
    const std::uint8_t id = ReadRegister(kCoreAddress, kIdRegister).value_or(0);
    Debug() << "CVT1556CurrentControl::CVT1556CurrentControl() - buf = " << unsigned{id}
            << std::endl;
    if (id == kVT1556Id) {
        m_bSupported = m_HasCurrentDeviceType[4] = true;
        Debug() << "CVT1556CurrentControl::CVT1556CurrentControl() - VT1556 Detected " << std::endl;
    }
}

std::optional<std::uint32_t> CVT1556CurrentControl::GainOf(std::uint8_t code)
{
    switch (code & 0x07) {
    case 0:
        return 1;
    case 2:
        return 2;
    case 4:
        return 4;
    default:
        return std::nullopt;
    }
}

double CVT1556CurrentControl::GetCurrent(std::uint32_t source)
{
    if (!m_bSupported || (source != kVDDC && source != kVDDCI)) {
        return 0.0;
    }
    const std::uint8_t address = source == kVDDC ? kCoreAddress : kIOAddress;
    SelectLine();
    std::array<std::uint8_t, 2> status{};
    bool read = ReadRegister(address, kStatusRegister, status.data(), 2);
    Debug() << kRead << "OCP overcurrent"
            << "byte[1] = " << unsigned{status[1]} << "bypte[0] = " << unsigned{status[0]}
            << std::endl;
    if ((status[0] & kOverCurrent) != 0) {
        Error() << kRead << "OCP overcurrent"
                << "bypte[0] = " << unsigned{status[0]} << std::endl;
    }
    const std::optional<std::uint8_t> gainCode = ReadRegister(address, kGainRegister);
    read = read && gainCode;
    const std::optional<std::uint32_t> gain = GainOf(gainCode.value_or(0));
    Debug() << kRead << "ADCGAIN" << gain.value_or(0) << std::endl;
    std::array<std::uint8_t, 3> reset = {address, kAdcSelectRegister, 0x00};
    I2CResult resetStatus = 0;
    read = m_pI2C->SetData(static_cast<std::uint32_t>(reset.size()), reset.data(),
                           kI2CWholeTransaction, &resetStatus) &&
           resetStatus == 0 && read;
    if (!read) {
        Error() << kRead << "Can not reset REG_ADC_SEL " << std::endl;
        return 0.0;
    }
    if (!gain || m_SenseDivisor == 0) {
        Error() << kRead << "ADC gain code " << unsigned{*gainCode & 0x07u} << " and sense divisor "
                << m_SenseDivisor << " give no current" << std::endl;
        return 0.0;
    }
    std::array<std::uint8_t, 2> output{};
    if (!ReadRegister(address, kOutputCurrentRegister, output.data(), 2)) {
        Error() << kRead << "Can not Read I_OUT " << std::endl;
        return 0.0;
    }
    std::uint32_t value = ((output[1] & 1u) << 8) | output[0];
    if ((output[1] & 2u) != 0) {
        value = 512 - value;
    }
    Debug() << kRead << "IOut"
            << "byte[1] = " << unsigned{output[1]} << "bypte[0] = " << unsigned{output[0]}
            << std::endl;
    Debug() << kRead << "value_IOUT" << value << std::endl;
    const double current = value * kScale / m_SenseDivisor / *gain;
    Debug() << "CVT1556CurrentControl::GetCurrent() - current =  " << current << std::endl;
    return current;
}
