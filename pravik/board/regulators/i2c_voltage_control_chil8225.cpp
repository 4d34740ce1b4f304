#include "pravik/board/regulators/i2c_voltage_control_chil8225.h"

#include "pravik/board/regulators/chl82xx_vid.h"

namespace {

using regulator::Hex;

constexpr std::uint8_t kManufacturerIdRegister = 0x8C;
constexpr std::uint8_t kIds[] = {0x03, 0x04};
constexpr std::uint8_t kOverrideRegister = 0xD0;
constexpr std::uint8_t kOverrideBit = 0x40;
constexpr std::uint8_t kVidRegister = 0xD1;
constexpr std::uint8_t kTelemetryHigh = 0x5C;
constexpr std::uint8_t kTelemetryLow = 0x5B;
constexpr const char* kReadFailed =
    "CI2CVoltageControlCHIL8225:GetVolt() - Failed to read from device.";

}  // namespace

CI2CVoltageControlCHIL8225::CI2CVoltageControlCHIL8225(CI2CControl* i2c, std::uint32_t line,
                                                       std::uint8_t address)
    : CI2CVoltageControl(i2c, line, address), m_VIDTable{{0, 0.95}, {1, 1.0}, {2, 1.05}, {3, 1.1}}
{
}

bool CI2CVoltageControlCHIL8225::Detect()
{
    Debug() << "CI2CVoltageControlCHIL8225::Detect()" << std::endl;
    SelectLine();
    std::uint8_t id = 0;
    if (!ReadRegister(kManufacturerIdRegister, &id)) {
        return false;
    }
    Debug() << "CI2CVoltageControlCHIL8225::Detect() - CHIL8225 MFG_ID = 0x" << Hex(id)
            << std::endl;
    if (id != kIds[0] && id != kIds[1]) {
        return false;
    }
    m_bDetected = true;
    Debug() << "CI2CVoltageControlCHIL8225:Detect() - CHIL8225 device ID detected." << std::endl;
    return true;
}

// The override is set only after the VID went through, so a failed write never hands the
// output to the code written before it.
bool CI2CVoltageControlCHIL8225::SetVolt(double volts)
{
    if (!m_bDetected || !regulator::InRange(volts, chl82xx::kMinVolts, chl82xx::kMaxVolts)) {
        return false;
    }
    SelectLine();
    const std::uint8_t code = chl82xx::CodeOf(volts);
    Debug() << "CI2CVoltageControlCHIL8225::SetVolt() - volt = " << volts << ", code = 0x"
            << Hex(code) << ", ADDR = 0x" << Hex(m_DeviceAddress) << std::endl;
    return WriteRegister(kVidRegister, code) && EnableVIDOverride();
}

bool CI2CVoltageControlCHIL8225::EnableVIDOverride()
{
    return SetRegisterBits(
        kOverrideRegister, kOverrideBit,
        {"CI2CVoltageControlCHIL8214::EnableVIDOverride() - Failed to read from the VIDContorl "
         "register.",
         "CI2CVoltageControlCHIL8225::EnableVIDOverride() - Register 0xD0h = 0x",
         "CI2CVoltageControlCHIL8225::EnableVIDOverride() - Failed to set the VIDContorl "
         "register."});
}

bool CI2CVoltageControlCHIL8225::GetVolt(double* volts)
{
    Debug() << "CI2CVoltageControlCHIL8225::GetVolt()" << std::endl;
    if (!m_bDetected) {
        return false;
    }
    SelectLine();
    std::uint8_t code = 0;
    if (!ReadRegister(kVidRegister, &code)) {
        Debug() << kReadFailed << std::endl;
        return false;
    }
    *volts = chl82xx::VoltsOf(code);
    return true;
}

bool CI2CVoltageControlCHIL8225::GetTelemetryVolt(double* volts)
{
    Debug() << "CI2CVoltageControlCHIL8225::GetVolt()" << std::endl;
    if (!m_bDetected) {
        return false;
    }
    SelectLine();
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    if (!ReadRegister(kTelemetryHigh, &high) || !ReadRegister(kTelemetryLow, &low)) {
        Debug() << kReadFailed << std::endl;
        return false;
    }
    *volts = chl82xx::Linear11Volts(high, low);
    return true;
}

bool CI2CVoltageControlCHIL8225::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count,
                                                std::uint32_t)
{
    regulator::ListTable(m_VIDTable, millivolts, count);
    return true;
}
