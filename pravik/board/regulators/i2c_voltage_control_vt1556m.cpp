/*
 * Drives the controller through register reads and writes on its I2C bus, treating the output as a
 * setpoint offset read from the chip plus the DAC's own voltage. SetVolt takes the offset off the
 * request, encodes the rest as a code and a half step, writes them, then unlocks the chip and
 * overrides the DAC. GetVolt goes the other way and adds the offset to the nominal voltage. Both
 * refuse to work until Detect has matched the device ID and set m_bDetected. The private helpers
 * rely on their public caller having selected the line first.
 */
#include "pravik/board/regulators/i2c_voltage_control_vt1556m.h"

#include <array>
#include <cmath>

namespace {

using regulator::Hex;

constexpr std::uint8_t kSetPointRegister = 0x02;
constexpr std::uint8_t kSetPointBits = 0x0F;
constexpr std::uint8_t kDACRegister = 0x18;
constexpr std::uint8_t kOverrideRegister = 0x19;
constexpr std::uint8_t kOverrideOn = 0x01;
constexpr std::uint8_t kDeviceIdRegister = 0x1A;
constexpr std::uint8_t kDeviceId = 0x02;
constexpr std::uint8_t kNominalRegister = 0x1C;
constexpr std::uint8_t kUnlockRegister = 0x1D;
constexpr std::uint8_t kUnlockKey = 0x55;
constexpr std::uint8_t kHalfStepRegister = 0x20;
constexpr std::uint8_t kHalfStep = 0x80;
constexpr std::uint8_t kErrorVoltageRegister = 0x36;
constexpr std::uint8_t kErrorVoltageEnableRegister = 0x87;
constexpr std::uint8_t kErrorVoltageEnable = 0x08;
constexpr std::uint32_t kMaxDACCode = 0xFF;
constexpr std::uint32_t kVoltageListEntries = 128;
constexpr const char* kNominalReadFailed =
    "CI2CVoltageControlVT1556M::GetVolt() - Failed to read Vnom voltage.";

}  // namespace

// The table has an entry for each of the 16 values the masked setpoint field can take, so a lookup
// with that field has no gap to fall into. Index 15 repeats the value of index 14.
CI2CVoltageControlVT1556M::CI2CVoltageControlVT1556M(CI2CControl* i2c, std::uint32_t line,
                                                     std::uint8_t address)
    : CI2CVoltageControl(i2c, line, address), m_SetPoints{{0, 4.375},   {1, 3.75},    {2, 3.125},
                                                          {3, 2.5},     {4, 1.875},   {5, 1.25},
                                                          {6, 0.625},   {7, 0.0},     {8, -0.625},
                                                          {9, -1.25},   {10, -1.875}, {11, -2.5},
                                                          {12, -3.125}, {13, -3.75},  {14, -4.375},
                                                          {15, -4.375}}
{
}

bool CI2CVoltageControlVT1556M::Detect()
{
    Debug() << "CI2CVoltageControlVT1556M::Detect()" << std::endl;
    SelectLine();
    std::uint8_t id = 0;
    I2CResult status = 0;
    ReadRegister(kDeviceIdRegister, &id, &status);
    if (status != 0) {
        Error() << "CI2CVoltageControlVT1556M::Detect() - Failed to read DEVICE_ID." << std::endl;
        return false;
    }
    Debug() << "CI2CVoltageControlVT1556M::Detect() - VT1556 device ID = 0x" << Hex(id)
            << std::endl;
    if (id != kDeviceId) {
        return false;
    }
    m_bDetected = true;
    Debug() << "CI2CVoltageControlVT1556M::Detect() - VT1556M device ID detected." << std::endl;
    return true;
}

bool CI2CVoltageControlVT1556M::GetSetPoint(double* setPoint)
{
    std::uint8_t index = 0;
    if (!ReadRegister(kSetPointRegister, &index)) {
        Debug() << "CI2CVoltageControlVT1556M::SetVolt() - Failed to read SetPoint." << std::endl;
        return false;
    }
    // The upper four bits of the register are not part of the index and would miss the table: a
    // read of 0x37 becomes 7, which stands for an offset of 0.0.
    return HexToVolt(index & kSetPointBits, setPoint);
}

bool CI2CVoltageControlVT1556M::HexToVolt(std::uint8_t code, double* volts) const
{
    const std::optional<double> found =
        regulator::ExactLookup(m_SetPoints, code, "CI2CVoltageControlVT1556M::HexToVolt() = ");
    if (found) {
        *volts = *found;
    }
    return found.has_value();
}

// The DAC gives 0.25 V to 2.805 V; a request it cannot give is refused before a byte is
// written.
std::optional<CI2CVoltageControlVT1556M::DACSetting> CI2CVoltageControlVT1556M::DACSettingOf(
    double volts)
{
    // Works in units of 10 mV. The added 1 mV keeps a request that floating point holds slightly
    // below a step from being truncated to the step beneath. For 0.905 V this gives 90.6, whose
    // fraction asks for the half step, and 90.6 - 25.5 truncates to code 65: 0.25 + 0.65 + 0.005
    // V. A request between two steps goes down unless it is within about 1 mV of the upper one, so
    // 0.903 V becomes 0.900 V.
    const double hundredths = (volts + 0.001) * 100;
    // Has to come before the cast below, since converting a negative or too large double to an
    // unsigned integer is undefined.
    if (!regulator::InRange(hundredths, 25.0, kMaxDACCode + 26.0)) {
        return std::nullopt;
    }
    const double fraction = hundredths - static_cast<std::uint32_t>(hundredths);
    const bool half = fraction >= 0.5;
    const double code = std::trunc(hundredths - (half ? 25.5 : 25.0));
    // The range above ends at 281, where the code would be 256, one more than the register's byte
    // holds.
    if (code < 0 || code > kMaxDACCode) {
        return std::nullopt;
    }
    return DACSetting{static_cast<std::uint8_t>(code), half ? kHalfStep : std::uint8_t{0}};
}

bool CI2CVoltageControlVT1556M::SetVolt(double volts)
{
    if (!m_bDetected || !std::isfinite(volts)) {
        return false;
    }
    SelectLine();
    double setPoint = 0.0;
    // A request below the offset would need a negative DAC voltage. A negative offset raises the
    // DAC's share instead: 1.0 V with an offset of -0.625 asks the DAC for 1.625 V.
    if (!GetSetPoint(&setPoint) || volts < setPoint) {
        return false;
    }
    const std::optional<DACSetting> setting = DACSettingOf(volts - setPoint);
    // The new code is in place before the override hands the output to the DAC, and the unlock has
    // to precede the override. The chain stops at the first failure, so a failed DAC write does
    // not go on to override with an old code. Steps already done are not undone.
    return setting && SetDACVolt(*setting) && unBlock() && overrideDAC();
}

bool CI2CVoltageControlVT1556M::SetDACVolt(const DACSetting& setting)
{
    if (!WriteRegisterAndFreeBus(kHalfStepRegister, setting.halfStep) ||
        !WriteRegisterAndFreeBus(kDACRegister, setting.code)) {
        Error() << "CI2CVoltageControlVT1556M::SetDACVolt() - Failed to set DAC Voltage."
                << std::endl;
        return false;
    }
    return true;
}

bool CI2CVoltageControlVT1556M::unBlock()
{
    if (!WriteRegisterAndFreeBus(kUnlockRegister, kUnlockKey)) {
        Error() << "CI2CVoltageControlVT1556M::unBlock() - Failed to unBlock the "
                   "write protection."
                << std::endl;
        return false;
    }
    return true;
}

bool CI2CVoltageControlVT1556M::overrideDAC()
{
    if (!WriteRegisterAndFreeBus(kOverrideRegister, kOverrideOn)) {
        Error() << "CI2CVoltageControlVT1556M::overrideDAC() - Failed to override DAC."
                << std::endl;
        return false;
    }
    return true;
}

bool CI2CVoltageControlVT1556M::GetVolt(double* volts)
{
    Debug() << "CI2CVoltageControlVT1556M::GetVolt()." << std::endl;
    if (!m_bDetected) {
        return false;
    }
    SelectLine();
    if (!WriteRegisterAndFreeBus(kErrorVoltageEnableRegister, kErrorVoltageEnable)) {
        Error() << "CI2CVoltageControlVT1556M::GetVolt() - Failed to enable VErr." << std::endl;
        return false;
    }
    std::array<std::uint8_t, 2> nominal{};
    std::array<std::uint8_t, 2> error{};
    I2CResult status = 0;
    // If either read fails, the method gives up and leaves the caller's value untouched.
    if (!ReadRegister(kNominalRegister, nominal.data(), &status, 2) ||
        !ReadRegister(kErrorVoltageRegister, error.data(), &status, 2)) {
        Error() << kNominalReadFailed << std::endl;
        return false;
    }
    // Reverses DACSettingOf: the second byte counts 10 mV steps and the top bit of the first is
    // the half step. Bytes 0x80 and 65 give 0.25 + 0.65 + 0.005 = 0.905 V.
    const double nominalVolts = 0.25 + nominal[1] * 0.01 + (nominal[0] >> 7) * 0.005;
    double setPoint = 0.0;
    if (!GetSetPoint(&setPoint)) {
        return false;
    }
    *volts = setPoint + nominalVolts;
    return true;
}

bool CI2CVoltageControlVT1556M::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count)
{
    // A fixed list of 128 levels, from 0.6 V to 1.235 V in 5 mV steps. It needs neither the bus
    // nor a detected chip and takes no account of the setpoint offset.
    regulator::ListLevels(
        kVoltageListEntries, [](std::uint32_t i) { return i * 0.005 + 0.6; }, millivolts, count);
    return true;
}
