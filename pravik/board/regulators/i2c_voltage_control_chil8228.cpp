#include "pravik/board/regulators/i2c_voltage_control_chil8228.h"

#include <array>
#include <optional>

#include "pravik/board/regulators/chl82xx_vid.h"

namespace {

using regulator::Hex;

constexpr std::uint8_t kManufacturerIdRegister = 0x8C;
constexpr std::uint8_t kChl8228Id = 0x0E;
constexpr std::uint8_t kChl8225Ids[] = {0x03, 0x04};
constexpr std::uint8_t kVidValidRegister = 0xCE;
constexpr std::uint8_t kVidValidBit = 0x01;
constexpr std::uint32_t kVoltageListEntries = 255;

// The registers of one output.
struct OutputRegisters {
    std::array<std::uint8_t, 4> vid;
    std::uint8_t vidReadback;
    std::uint8_t telemetryHigh;
    std::uint8_t telemetryLow;
};

std::optional<OutputRegisters> RegistersOf(std::uint8_t output)
{
    switch (output) {
    case 1:
        return OutputRegisters{{0xC6, 0xC7, 0xC8, 0xC9}, 0x40, 0x5C, 0x5B};
    case 2:
        return OutputRegisters{{0xCA, 0xCB, 0xCC, 0xCD}, 0x41, 0x5E, 0x5D};
    default:
        return std::nullopt;
    }
}

}  // namespace

CI2CVoltageControlCHIL8228::CI2CVoltageControlCHIL8228(CI2CControl* i2c, std::uint32_t line,
                                                       std::uint8_t address, std::uint8_t output)
    : CI2CVoltageControl(i2c, line, address), m_Output(output)
{
}

bool CI2CVoltageControlCHIL8228::Detect()
{
    Debug() << "CI2CVoltageControlCHIL8228::Detect()" << std::endl;
    SelectLine();
    std::uint8_t id = 0;
    if (!ReadRegister(kManufacturerIdRegister, &id)) {
        return false;
    }
    Debug() << "CI2CVoltageControlCHIL8228::Detect() - CHIL8228 MFG_ID = 0x" << Hex(id)
            << std::endl;
    if (id == kChl8228Id) {
        m_bDetected = true;
        Debug() << "CI2CVoltageControlCHIL8228:Detect() - CHIL8228 device ID detected."
                << std::endl;
        return true;
    }
    if (id == kChl8225Ids[0] || id == kChl8225Ids[1]) {
        m_bDetected = true;
        Debug() << "CI2CVoltageControlCHIL8228:Detect() - CHIL8225 device ID detected."
                << std::endl;
        return true;
    }
    return false;
}

bool CI2CVoltageControlCHIL8228::SetVolt(double volts)
{
    if (!m_bDetected || !regulator::InRange(volts, chl82xx::kMinVolts, chl82xx::kMaxVolts)) {
        return false;
    }
    SelectLine();
    const std::uint8_t code = chl82xx::CodeOf(volts);
    Debug() << "CI2CVoltageControlCHIL8228::SetVolt() - volt = " << volts << ", code = 0x"
            << Hex(code) << ", ADDR = 0x" << Hex(m_DeviceAddress) << std::endl;
    const std::optional<OutputRegisters> registers = RegistersOf(m_Output);
    if (!registers) {
        return false;
    }
    for (std::uint8_t reg : registers->vid) {
        if (!WriteRegister(reg, code)) {
            return false;
        }
    }
    return true;
}

bool CI2CVoltageControlCHIL8228::GetVolt(double* volts)
{
    Debug() << "CI2CVoltageControlCHIL8228::GetVolt()" << std::endl;
    if (!m_bDetected) {
        return false;
    }
    SelectLine();
    std::uint8_t valid = 0;
    if (!ReadRegister(kVidValidRegister, &valid) || (valid & kVidValidBit) == 0) {
        return GetTelemetryVolt(volts);
    }
    const std::optional<OutputRegisters> registers = RegistersOf(m_Output);
    if (!registers) {
        return false;
    }
    std::uint8_t code = 0;
    if (!ReadRegister(registers->vidReadback, &code)) {
        *volts = 0.0;
        Debug() << "CI2CVoltageControlCHIL8228:GetVolt() - Failed to read VID." << std::endl;
        return false;
    }
    *volts = chl82xx::VoltsOf(code);
    return true;
}

bool CI2CVoltageControlCHIL8228::GetTelemetryVolt(double* volts)
{
    Debug() << "CI2CVoltageControlCHIL8228::GetVolt()" << std::endl;
    if (!m_bDetected) {
        return false;
    }
    SelectLine();
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    const std::optional<OutputRegisters> registers = RegistersOf(m_Output);
    if (registers && (!ReadRegister(registers->telemetryHigh, &high) ||
                      !ReadRegister(registers->telemetryLow, &low))) {
        Debug() << "CI2CVoltageControlCHIL8228:GetVolt() - Failed to read from device."
                << std::endl;
        return false;
    }
    *volts = chl82xx::Linear11Volts(high, low);
    return true;
}

bool CI2CVoltageControlCHIL8228::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count)
{
    regulator::ListLevels(
        kVoltageListEntries,
        [](std::uint32_t i) { return i * chl82xx::kVoltsPerCode + chl82xx::kMinVolts; }, millivolts,
        count);
    return true;
}
