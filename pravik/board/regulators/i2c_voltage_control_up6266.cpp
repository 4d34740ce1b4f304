#include "pravik/board/regulators/i2c_voltage_control_up6266.h"

namespace {

using regulator::Hex;

constexpr std::uint8_t kChipIdRegister = 0xD0;
constexpr std::uint8_t kChipId = 0x12;
constexpr std::uint8_t kSviRegister = 0xD2;
constexpr std::uint8_t kControlRegister = 0xD3;
constexpr std::uint8_t kSviSelect = 0x80;
constexpr std::uint8_t kPresetSelect = 0x40;
constexpr std::uint8_t kPresetNumber = 0x03;
constexpr std::uint8_t kFirstPresetRegister = 0xD4;
constexpr std::uint8_t kInitialRegister = 0x8B;
constexpr double kBaseVolts = 0.6;
constexpr double kVoltsPerCode = 0.005;
constexpr double kMaxVolts = 1.875;
constexpr std::uint32_t kVoltageListEntries = 255;

}  // namespace

CI2CVoltageControluP6266::CI2CVoltageControluP6266(CI2CControl* i2c, std::uint32_t line,
                                                   std::uint8_t address)
    : CI2CVoltageControl(i2c, line, address)
{
}

bool CI2CVoltageControluP6266::Detect()
{
    Debug() << "CI2CVoltageControluP6266::Detect()" << std::endl;
    SelectLine();
    std::uint8_t id = 0;
    if (!ReadRegister(kChipIdRegister, &id)) {
        Debug() << "CI2CVoltageControluP6266::Detect() - Failed to read Chip ID" << std::endl;
        return false;
    }
    Debug() << "CI2CVoltageControluP6266::Detect() - uP6266 Chip ID = 0x" << Hex(id) << std::endl;
    if (id != kChipId) {
        return false;
    }
    m_bDetected = true;
    Debug() << "CI2CVoltageControluP6266:Detect() - uP6266 detected." << std::endl;
    return true;
}

bool CI2CVoltageControluP6266::SetVolt(double volts)
{
    if (!m_bDetected || !regulator::InRange(volts, kBaseVolts, kMaxVolts)) {
        return false;
    }
    const auto svi = static_cast<std::uint8_t>(
        static_cast<std::uint32_t>((volts - kBaseVolts) / kVoltsPerCode + 0.1) & 0xFF);
    Debug() << "CI2CVoltageControluP6266::SetVolt() - volt = " << volts << ", svi = 0x" << Hex(svi)
            << ", ADDR = 0x" << Hex(m_DeviceAddress) << std::endl;
    SelectLine();
    if (!WriteRegisterAndFreeBus(kSviRegister, svi)) {
        Debug() << "CI2CVoltageControluP6266::SetVolt - Failed to write SVI value" << std::endl;
        return false;
    }
    return SetRegisterBits(kControlRegister, kSviSelect,
                           {"CI2CVoltageControluP6266::SetVolt - Failed to read ILIM register"});
}

bool CI2CVoltageControluP6266::GetVolt(double* volts)
{
    Debug() << "CI2CVoltageControluP6266::GetVolt()" << std::endl;
    if (!m_bDetected) {
        return false;
    }
    SelectLine();
    std::uint8_t control = 0;
    if (!ReadRegister(kControlRegister, &control)) {
        Debug() << "CI2CVoltageControluP6266::GetVolt - Failed to read ILIM register" << std::endl;
        return false;
    }
    std::uint8_t reg = kInitialRegister;
    const char* label = "CI2CVoltageControluP6266::GetVolt - REG_INI";
    if ((control & kSviSelect) != 0) {
        reg = kSviRegister;
        label = "CI2CVoltageControluP6266::GetVolt - REG_SVI";
    } else if ((control & kPresetSelect) != 0) {
        reg = static_cast<std::uint8_t>(kFirstPresetRegister + (control & kPresetNumber));
        label = "CI2CVoltageControluP6266::GetVolt - REG_PVI";
    }
    std::uint8_t code = 0;
    I2CResult status = 0;
    ReadRegister(reg, &code, &status);
    Debug() << label << unsigned{code} << std::endl;
    if (status != 0) {
        Debug() << "CI2CVoltageControluP6266::GetVolt - Failed to read from device." << std::endl;
        return false;
    }
    *volts = code * kVoltsPerCode + kBaseVolts;
    return true;
}

bool CI2CVoltageControluP6266::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count)
{
    regulator::ListLevels(
        kVoltageListEntries, [](std::uint32_t i) { return i * kVoltsPerCode + kBaseVolts; },
        millivolts, count);
    return true;
}
