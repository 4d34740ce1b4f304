#include "pravik/board/regulators/i2c_voltage_control_ad527x.h"

#include <array>

namespace {

constexpr std::uint8_t kBusAddress = 0x5C;
constexpr std::uint8_t kReadWiper = 0x08;
constexpr double kWiperPositions = 256.0;

}  // namespace

CI2CVoltageControlAD527x::CI2CVoltageControlAD527x(CI2CControl* i2c, std::uint32_t line,
                                                   std::uint8_t /*ignoredAddress*/)
    : CI2CVoltageControl(i2c, line, kBusAddress)
{
}

// Bus address 0x5C is one other chips answer at too, so an answer proves no potentiometer: the
// driver is never found and sends nothing, and no board keeps it.
bool CI2CVoltageControlAD527x::Detect()
{
    m_bDetected = false;
    return false;
}

bool CI2CVoltageControlAD527x::WriteFrame(std::uint8_t high, std::uint8_t low)
{
    std::array<std::uint8_t, 3> frame = {m_DeviceAddress, high, low};
    I2CResult status = 0;
    return m_pI2CControl->SetData(static_cast<std::uint32_t>(frame.size()), frame.data(),
                                  kI2CWholeTransaction, &status) &&
           status == 0;
}

bool CI2CVoltageControlAD527x::ReadWiperWord(std::array<std::uint8_t, 2>* bytes)
{
    I2CResult status = 0;
    return ReadRegister(kReadWiper, bytes->data(), &status, 2) && status == 0;
}

bool CI2CVoltageControlAD527x::SetVolt(double wiper)
{
    if (!m_bDetected) {
        return false;
    }
    if (!(wiper >= 0.0 && wiper < kWiperPositions)) {
        Error() << "CI2CVoltageControlAD527xM::SetVolt() - wiper " << wiper << " is outside 0-255"
                << std::endl;
        return false;
    }
    SelectLine();
    if (!WriteFrame(0x1C, 0x06)) {
        return false;
    }
    const auto w = static_cast<std::uint8_t>(wiper);
    return WriteFrame(static_cast<std::uint8_t>(0x04 | (w >> 6)),
                      static_cast<std::uint8_t>(w << 2));
}

bool CI2CVoltageControlAD527x::GetVolt(double* wiper)
{
    Debug() << "CI2CVoltageControlAD527xM::GetVolt()." << std::endl;
    SelectLine();
    if (!WriteFrame(kReadWiper, 0x00)) {
        return false;
    }
    std::array<std::uint8_t, 2> bytes{};
    if (!ReadWiperWord(&bytes)) {
        Error() << "CI2CVoltageControlAD527xM::GetVolt() - Failed to enable VErr." << std::endl;
        return false;
    }
    *wiper = static_cast<double>(((bytes[0] & 0x03u) << 6) | (bytes[1] >> 2));
    return true;
}
