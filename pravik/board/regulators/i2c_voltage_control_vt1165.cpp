#include "pravik/board/regulators/i2c_voltage_control_vt1165.h"

#include <cmath>

namespace {

using regulator::Hex;

constexpr std::uint8_t kFirstADCRegister = 0x02;
constexpr std::uint8_t kFirstSVIDRegister = 0x15;
constexpr std::uint32_t kSVIDRegisters = 4;
constexpr std::uint8_t kDACRegister = 0x18;
constexpr std::uint8_t kOverrideRegister = 0x19;
constexpr std::uint8_t kOverrideOn = 0x01;
constexpr std::uint8_t kDeviceIdRegister = 0x1A;
constexpr std::uint8_t kDeviceId = 0x0A;
constexpr std::uint8_t kVidInputRegister = 0x1C;
constexpr std::uint8_t kUnlockRegister = 0x1D;
constexpr std::uint8_t kUnlockKey = 0x55;
constexpr std::uint8_t kCodeBits = 0x7F;
constexpr std::uint8_t kDACCodeBit = 0x80;
constexpr double kBaseVolts = 0.45;
constexpr double kVoltsPerCode = 0.0125;
constexpr std::uint32_t kVoltageListEntries = 128;

// Index into the ADC setting of chip register r.
constexpr std::size_t ADC(std::uint8_t reg)
{
    return reg - kFirstADCRegister;
}

// The DAC offset by index 0 to 30: it falls from +11 mV to -11 mV and rises again.
VIDTable BuildDACOffsets()
{
    static const double kOffsets[] = {+0.011,  +0.0094, +0.0078, +0.0062, +0.0048, +0.0032, +0.0016,
                                      0,       -0.0016, -0.0032, -0.0048, -0.0062, -0.0078, -0.0094,
                                      -0.011,  -0.011,  -0.011,  -0.0094, -0.0078, -0.0062, -0.0048,
                                      -0.0032, -0.0016, 0,       +0.0016, +0.0032, +0.0048, +0.0062,
                                      +0.0078, +0.0094, +0.011};
    VIDTable table;
    std::uint8_t index = 0;
    for (double offset : kOffsets) {
        table.push_back({index++, offset});
    }
    return table;
}

// The 7-bit code of volts above 0.45 V in 12.5 mV steps, from the truncated count of tenths of
// millivolts plus extra; none below 0.45 V or past the seven bits.
std::optional<std::uint8_t> StepCode(double volts, double extra)
{
    if (!regulator::InRange(volts, kBaseVolts, kBaseVolts + (kCodeBits + 1) * kVoltsPerCode)) {
        return std::nullopt;
    }
    const auto code = static_cast<std::uint32_t>((volts - kBaseVolts) * 10000 + extra) / 125;
    if (code > kCodeBits) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(code);
}

}  // namespace

CI2CVoltageControlVT1165::CI2CVoltageControlVT1165(CI2CControl* i2c, std::uint32_t line,
                                                   std::uint8_t address)
    : CI2CVoltageControl(i2c, line, address)
{
    GetADCSetting();
    GetVIDTypeCode();
    m_DACOffsets = BuildDACOffsets();
}

void CI2CVoltageControlVT1165::GetADCSetting()
{
    Debug() << "CI2CVoltageControlVT1165::GetADCSetting()" << std::endl;
    SelectLine();
    for (std::size_t i = 0; i < m_ADCSetting.size(); ++i) {
        if (!ReadRegister(static_cast<std::uint8_t>(kFirstADCRegister + i), &m_ADCSetting[i])) {
            m_ADCSetting[i] = 0;
            Debug() << "CI2CVoltageControlVT1165::GetVIDCodeType() - Failed to read REG_ADC."
                    << std::endl;
            return;
        }
    }
}

void CI2CVoltageControlVT1165::GetVIDTypeCode()
{
    const std::uint32_t code = ((m_ADCSetting[ADC(4)] & 0x0Fu) << 1) | (m_ADCSetting[ADC(3)] >> 7);
    if (code > 15) {
        return;
    }
    const std::uint32_t type = code >> 2;
    Debug() << "CI2CVoltageControlVT1165::GetVIDTypeCode() = " << type << std::endl;
    if (type == kDACMode || type == kSVIDMode) {
        m_Mode = type;
    }
}

bool CI2CVoltageControlVT1165::Detect()
{
    Debug() << "CI2CVoltageControlVT1165::Detect()" << std::endl;
    SelectLine();
    std::uint8_t id = 0;
    if (!ReadRegister(kDeviceIdRegister, &id)) {
        Debug() << "CI2CVoltageControlVT1165::Detect() - Failed to read DEVICE_ID." << std::endl;
        return false;
    }
    Debug() << "CI2CVoltageControlVT1165::Detect() - VT1165 device ID = 0x" << Hex(id) << std::endl;
    if (id != kDeviceId) {
        return false;
    }
    m_bDetected = true;
    Debug() << "CI2CVoltageControlVT1165::Detect() - VT1165M/VT1105M device ID detected."
            << std::endl;
    return true;
}

// A request the chip cannot represent is refused before the first transfer.
bool CI2CVoltageControlVT1165::SetVolt(double volts)
{
    if (!m_bDetected) {
        return false;
    }
    if (m_Mode == kDACMode) {
        if (!SetDACVolt(volts)) {
            Debug() << "CI2CVoltageControlVT1165::SetVolt() - Fail to set voltage in DAC mode "
                    << std::endl;
            return false;
        }
        return true;
    }
    const auto failedAt = [](std::uint32_t index) {
        Debug() << "CI2CVoltageControlVT1165::SetVolt() - Fail to set voltage for SVID index = "
                << index << std::endl;
        return false;
    };
    const std::optional<std::uint8_t> code = StepCode(volts, 0.0);
    if (!code) {
        // The conversion is the first register's, so its index is named.
        Debug() << "CI2CVoltageControlVT1165::SetSVIDVolt() - Failed to convert voltage = " << volts
                << " into SVID code." << std::endl;
        return failedAt(0);
    }
    for (std::uint32_t index = 0; index < kSVIDRegisters; ++index) {
        if (!SetSVIDVolt(index, *code)) {
            return failedAt(index);
        }
    }
    return true;
}

bool CI2CVoltageControlVT1165::SetSVIDVolt(std::uint32_t index, std::uint8_t code)
{
    if (!m_bDetected || index >= kSVIDRegisters) {
        return false;
    }
    SelectLine();
    const std::optional<bool> overrideOn =
        ReadOverride("CI2CVoltageControlVT1165::SetSVIDVolt() ", Debug());
    if (!overrideOn) {
        return false;
    }
    if (!*overrideOn) {
        Debug() << "CI2CVoltageControlVT1165::SetSVIDVolt() - Failed to set voltage using SVID "
                   "because REF OVERRIDE is disabled."
                << std::endl;
        return false;
    }
    return WriteRegister(static_cast<std::uint8_t>(kFirstSVIDRegister + index), code);
}

std::optional<std::uint8_t> CI2CVoltageControlVT1165::DACCodeOf(double volts) const
{
    const std::uint32_t index = ((m_ADCSetting[ADC(3)] & 0x03u) << 3) | (m_ADCSetting[ADC(2)] >> 5);
    if (index >= m_DACOffsets.size() || !std::isfinite(volts)) {
        return std::nullopt;
    }
    const double difference = volts - m_DACOffsets[index].volts;
    if (!(difference > 0)) {
        return std::nullopt;
    }
    const std::optional<std::uint8_t> code = StepCode(difference, 0.1);
    if (!code) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*code | kDACCodeBit);
}

bool CI2CVoltageControlVT1165::SetDACVolt(double volts)
{
    SelectLine();
    const std::optional<std::uint8_t> code = DACCodeOf(volts);
    return code && WriteRegister(kUnlockRegister, kUnlockKey) &&
           WriteRegister(kOverrideRegister, kOverrideOn) && WriteRegister(kDACRegister, *code);
}

bool CI2CVoltageControlVT1165::GetVolt(double* volts)
{
    Debug() << "CI2CVoltageControlVT1165::GetVolt()." << std::endl;
    if (!m_bDetected) {
        return false;
    }
    *volts = 0.0;
    if (m_Mode == kDACMode) {
        if (!GetDACVolt(volts)) {
            Error() << "CI2CVoltageControlVT1165::GetVolt() - Failed to read DAC "
                       "voltage value."
                    << std::endl;
            return false;
        }
        return true;
    }
    Debug() << "CI2CVoltageControlVT1165::GetVolt() - SVID mode " << std::endl;
    std::uint32_t index = 0;
    const bool indexRead = GetSVIDIndex(&index);
    Debug() << "CI2CVoltageControlVT1165::GetVolt() - index = " << index << std::endl;
    if (!indexRead) {
        Error() << "CI2CVoltageControlVT1165::GetVolt() - Failed to read SVID index." << std::endl;
        return false;
    }
    if (!GetSVIDVolt(index, volts)) {
        Error() << "CI2CVoltageControlVT1165::GetVolt() - Failed to read SVIDvoltage "
                   "value."
                << std::endl;
        return false;
    }
    return true;
}

bool CI2CVoltageControlVT1165::GetSVIDIndex(std::uint32_t* index)
{
    if (!m_bDetected) {
        return false;
    }
    SelectLine();
    constexpr const char* kMethod = "CI2CVoltageControlVT1165::GetSVIDIndex() ";
    const std::optional<bool> overrideOn = ReadOverride(kMethod, Debug());
    if (!overrideOn) {
        return false;
    }
    std::uint8_t inputs = 0;
    I2CResult status = 0;
    if (!ReadRegister(kVidInputRegister, &inputs, &status)) {
        Debug() << "CI2CVoltageControlVT1165::GetSVIDIndex() - Failed to read VID." << std::endl;
        LogDetail(Debug(), kMethod, kOverrideRegister, status, inputs);
        return false;
    }
    *index = (*overrideOn ? inputs >> 4 : inputs) & 0x03u;
    return true;
}

bool CI2CVoltageControlVT1165::GetSVIDVolt(std::uint32_t index, double* volts)
{
    if (!m_bDetected || index >= kSVIDRegisters) {
        return false;
    }
    SelectLine();
    constexpr const char* kMethod = "CI2CVoltageControlVT1165::GetSVIDVolt() ";
    const std::optional<bool> overrideOn = ReadOverride(kMethod, Debug());
    if (!overrideOn) {
        return false;
    }
    if (!*overrideOn) {
        *volts = 1.0 + 0.05 * index;
        return true;
    }
    const auto reg = static_cast<std::uint8_t>(kFirstSVIDRegister + index);
    std::uint8_t code = 0;
    I2CResult status = 0;
    if (!ReadRegister(reg, &code, &status)) {
        Debug() << "CI2CVoltageControlVT1165::GetSVIDVolt() - Failed to read SVID code."
                << std::endl;
        LogDetail(Debug(), kMethod, reg, status, code);
        return false;
    }
    *volts = (code & kCodeBits) * kVoltsPerCode + kBaseVolts;
    return true;
}

bool CI2CVoltageControlVT1165::GetDACVolt(double* volts)
{
    if (!m_bDetected) {
        return false;
    }
    SelectLine();
    std::uint8_t code = 0;
    I2CResult status = 0;
    if (!ReadRegister(kDACRegister, &code, &status)) {
        Error() << "CI2CVoltageControlVT1165::GetDACVolt() - Failed to read OVERRIDE "
                   "bit."
                << std::endl;
        LogDetail(Error(), "CI2CVoltageControlVT1165::GetDACVolt() ", kOverrideRegister, status,
                  code);
        return false;
    }
    *volts = DACCodeToVolt(code);
    return true;
}

double CI2CVoltageControlVT1165::DACCodeToVolt(std::uint8_t code) const
{
    const double volts = (code & kCodeBits) * kVoltsPerCode + (code >> 7) * kBaseVolts;
    Debug() << "CI2CVoltageControlVT1165::DACCodeToVolt() - volt = " << volts << " into SVID code."
            << std::endl;
    return volts;
}

std::optional<bool> CI2CVoltageControlVT1165::ReadOverride(const char* method, std::ostream& stream)
{
    std::uint8_t value = 0;
    I2CResult status = 0;
    if (!ReadRegister(kOverrideRegister, &value, &status)) {
        stream << method << "- Failed to read OVERRIDE bit." << std::endl;
        LogDetail(stream, method, kOverrideRegister, status, value);
        return std::nullopt;
    }
    return (value & kOverrideOn) != 0;
}

void CI2CVoltageControlVT1165::LogDetail(std::ostream& stream, const char* method, std::uint8_t reg,
                                         I2CResult status, std::uint8_t byte) const
{
    stream << std::dec << method << ", ADDR = 0x" << Hex(m_DeviceAddress) << ", Reg Offset = 0x"
           << Hex(reg) << ", status = " << status << ", buf[0] = 0x" << Hex(byte) << std::endl;
}

bool CI2CVoltageControlVT1165::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count)
{
    regulator::ListLevels(
        kVoltageListEntries,
        [](std::uint32_t i) { return (i & kCodeBits) * 125 * 0.0001 + kBaseVolts; }, millivolts,
        count);
    return true;
}
