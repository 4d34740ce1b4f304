#include "pravik/board/regulators/i2c_voltage_control_ir3564.h"

#include <cmath>
#include <vector>

namespace {

using regulator::Hex;

constexpr std::uint8_t kDeviceIdRegister = 0xCD;
constexpr std::uint8_t kDeviceId = 0x25;
constexpr std::uint32_t kZeroVoltVid = 0xF8;
constexpr double kVoltsPerVid = 0.00625;
constexpr std::uint32_t kVoltageListEntries = 128;
constexpr double kListBase = 0.6;

std::vector<std::uint8_t> VidRegistersOf(std::uint8_t output)
{
    switch (output) {
    case 1:
        return {0x43, 0x44, 0x45, 0x46};
    case 2:
        return {0x47};
    default:
        return {};
    }
}

std::uint8_t ReadbackRegisterOf(std::uint8_t output)
{
    return output == 1 ? 0x9A : 0x9B;
}

}  // namespace

CI2CVoltageControlIR3564::CI2CVoltageControlIR3564(CI2CControl* i2c, std::uint32_t line,
                                                   std::uint8_t address, std::uint8_t output)
    : CI2CVoltageControl(i2c, line, address), m_Output(output)
{
}

bool CI2CVoltageControlIR3564::Detect()
{
    Debug() << "CI2CVoltageControlIR3564M::Detect()" << std::endl;
    SelectLine();
    std::uint8_t id = 0;
    if (!ReadRegister(kDeviceIdRegister, &id)) {
        Error() << "CI2CVoltageControlIR3564M::Detect() - Failed to read DEVICE_ID." << std::endl;
        return false;
    }
    Debug() << "CI2CVoltageControlIR3564M::Detect() - IR3564 device ID = 0x" << Hex(id)
            << std::endl;
    if (id != kDeviceId) {
        return false;
    }
    m_bDetected = true;
    Debug() << "CI2CVoltageControlIR3564M::Detect() - IR3564M device ID detected." << std::endl;
    return true;
}

// Only 0 V to 1.55 V have a VID; anything else is refused before a byte is sent.
bool CI2CVoltageControlIR3564::SetVolt(double volts)
{
    if (!m_bDetected || !regulator::InRange(volts, 0.0, kZeroVoltVid * kVoltsPerVid)) {
        return false;
    }
    const auto steps = static_cast<std::uint32_t>(volts / kVoltsPerVid);
    if (steps > kZeroVoltVid) {
        return false;
    }
    const std::vector<std::uint8_t> registers = VidRegistersOf(m_Output);
    if (registers.empty()) {
        return false;
    }
    SelectLine();
    const auto vid = static_cast<std::uint8_t>(kZeroVoltVid - steps);
    for (std::uint8_t reg : registers) {
        if (!WriteRegister(reg, vid)) {
            return false;
        }
    }
    return true;
}

bool CI2CVoltageControlIR3564::GetVolt(double* volts)
{
    Debug() << "CI2CVoltageControlIR3564M::GetVolt()." << std::endl;
    if (!m_bDetected || (m_Output != 1 && m_Output != 2)) {
        return false;
    }
    SelectLine();
    std::uint8_t vid = 0;
    if (!ReadRegister(ReadbackRegisterOf(m_Output), &vid)) {
        Error() << "CI2CVoltageControlIR3564M::GetVolt() - Failed to enable VErr." << std::endl;
        return false;
    }
    *volts = (static_cast<int>(kZeroVoltVid) - vid) * kVoltsPerVid;
    return true;
}

bool CI2CVoltageControlIR3564::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count)
{
    regulator::ListLevels(
        kVoltageListEntries, [](std::uint32_t i) { return kListBase + i * kVoltsPerVid; },
        millivolts, count);
    return true;
}
