#include "pravik/device/controls/vtmm_control.h"

#include <utility>
#include <array>

#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint8_t kWriteAddress = 0x40;
constexpr std::uint8_t kReadAddress = 0x41;
constexpr std::uint8_t kLowRegister = 0;
constexpr std::uint8_t kHighRegister = 1;
constexpr std::uint8_t kPresenceRegister = 2;
constexpr std::uint8_t kControlRegister = 3;
constexpr std::uint8_t kPresent = 0xFF;
// Control values: the calibration read, the two modes and the two channels.
constexpr std::uint8_t kCalibrationRead = 0xF0;
constexpr std::uint8_t kCalibrationDone = 0xD0;
constexpr std::uint8_t kMode0 = 0x80;
constexpr std::uint8_t kMode1 = 0x00;
constexpr std::uint8_t kChannel0 = 0x00;
constexpr std::uint8_t kChannel1 = 0x40;
// Written to registers 6 and 7 to start the calibration.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 2> kCalibrationStart = {
    {{6, 0xFF}, {7, 0x0F}}};

}  // namespace

bool CVTMMControl::SetI2CLine(std::uint32_t line)
{
    m_nLine = line;
    return true;
}

bool CVTMMControl::ReadRegisters(std::uint8_t reg, std::uint8_t* buffer, std::uint16_t count)
{
    CI2CControl* i2c = m_pDevice->GetI2CControl();
    if (i2c == nullptr || !i2c->SetLine_Debug(m_nLine)) {
        return false;
    }
    std::array<std::uint8_t, 2> select = {kWriteAddress, reg};
    I2CResult result = 0;
    return i2c->SetData(static_cast<std::uint32_t>(select.size()), select.data(),
                        kI2COpenTransaction, &result) &&
           i2c->GetData(kReadAddress, count, buffer, kI2CWholeTransaction, &result);
}

bool CVTMMControl::WriteRegister(std::uint8_t reg, std::uint8_t value)
{
    CI2CControl* i2c = m_pDevice->GetI2CControl();
    if (i2c == nullptr || !i2c->SetLine_Debug(m_nLine)) {
        return false;
    }
    std::array<std::uint8_t, 3> bytes = {kWriteAddress, reg, value};
    I2CResult result = 0;
    return i2c->SetData(static_cast<std::uint32_t>(bytes.size()), bytes.data(),
                        kI2CWholeTransaction, &result);
}

bool CVTMMControl::ReadPair(std::uint8_t* high, std::uint8_t* low)
{
    return ReadRegisters(kHighRegister, high, 1) && ReadRegisters(kLowRegister, low, 1);
}

bool CVTMMControl::Calibrate()
{
    for (const auto& [reg, value] : kCalibrationStart) {
        if (!WriteRegister(reg, value)) {
            return false;
        }
    }
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    if (!WriteRegister(kControlRegister, kCalibrationRead) || !ReadPair(&high, &low) ||
        !WriteRegister(kControlRegister, kCalibrationDone)) {
        m_fGain = 0.0;
        m_fOffset = 0.0;
        return false;
    }
    m_fGain = ((low >> 6) + 4 * (high & 0x0F) - 32) * 0.1;
    m_fOffset = (low & 0x3F) - 32;
    return true;
}

// A failed calibration fails the control: the chip is left as it was and its readings would
// use no calibration.
bool CVTMMControl::Control(std::uint32_t mode)
{
    if (!Calibrate()) {
        return false;
    }
    if (mode == 0 || mode == 1) {
        if (!WriteRegister(kControlRegister, mode == 0 ? kMode0 : kMode1)) {
            return false;
        }
        m_nMode = static_cast<std::int32_t>(mode);
    }
    m_bInitialized = true;
    return true;
}

bool CVTMMControl::IsPresent()
{
    std::uint8_t presence = 0;
    return ReadRegisters(kPresenceRegister, &presence, 1) && presence == kPresent;
}

bool CVTMMControl::CanRead()
{
    std::uint8_t presence = 0;
    return ReadRegisters(kPresenceRegister, &presence, 1);
}

bool CVTMMControl::ReadChannel0(double* value)
{
    return ReadChannel(kChannel0, value);
}

bool CVTMMControl::ReadChannel1(double* value)
{
    return ReadChannel(kChannel1, value);
}

bool CVTMMControl::ReadChannel(std::uint8_t control, double* value)
{
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    if (!WriteRegister(kControlRegister, control) || !ReadPair(&high, &low)) {
        *value = 0.0;
        return false;
    }
    const int raw = 256 * (high & 0x0F) + low;
    *value = raw * 0.25 * (1 + m_fGain / 100) + 512 + m_fOffset;
    return true;
}
