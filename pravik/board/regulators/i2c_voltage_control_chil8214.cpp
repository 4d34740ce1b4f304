#include "pravik/board/regulators/i2c_voltage_control_chil8214.h"

#include "pravik/board/regulators/chl82xx_vid.h"

namespace {

using regulator::Hex;

constexpr std::uint8_t kDeviceIdRegister = 0x92;
constexpr std::uint8_t kDeviceId = 0x43;
constexpr std::uint8_t kManufacturerIdRegister = 0x8C;
constexpr std::uint8_t kManufacturerId = 0x16;
constexpr std::uint8_t kControlRegister = 0x60;
constexpr std::uint8_t kVidControlBit = 0x02;
constexpr std::uint8_t kVidRegister = 0x62;
constexpr std::uint8_t kOutputRegister = 0x8D;
constexpr double kOutputVoltsPerCount = 0.0078125;
constexpr std::uint32_t kVoltageListEntries = 128;

}  // namespace

CI2CVoltageControlCHIL8214::CI2CVoltageControlCHIL8214(CI2CControl* i2c, std::uint32_t line,
                                                       std::uint8_t address)
    : CI2CVoltageControl(i2c, line, address)
{
}

bool CI2CVoltageControlCHIL8214::Detect()
{
    Debug() << "CI2CVoltageControlCHIL8214::Detect()" << std::endl;
    SelectLine();
    std::uint8_t deviceId = 0;
    std::uint8_t manufacturerId = 0;
    if (!ReadRegister(kDeviceIdRegister, &deviceId) ||
        !ReadRegister(kManufacturerIdRegister, &manufacturerId)) {
        Debug() << "CI2CVoltageControlCHIL8214::Detect() - Failed to read MFG_ID." << std::endl;
        return false;
    }
    Debug() << "CI2CVoltageControlCHIL8214::Detect() - CHIL8214 MFG_ID = 0x" << Hex(deviceId)
            << std::endl;
    if (deviceId != kDeviceId && manufacturerId != kManufacturerId) {
        return false;
    }
    m_bDetected = true;
    Debug() << "CI2CVoltageControlCHIL8214:Detect() - CHIL8214 device ID detected." << std::endl;
    return true;
}

// VID control is enabled only after the VID went through, so a failed write never hands the
// output to the code written before it.
bool CI2CVoltageControlCHIL8214::SetVolt(double volts)
{
    if (!m_bDetected || !regulator::InRange(volts, chl82xx::kMinVolts, chl82xx::kMaxVolts)) {
        return false;
    }
    SelectLine();
    const std::uint8_t code = chl82xx::CodeOf(volts);
    Debug() << "CI2CVoltageControlCHIL8214::SetVolt() - volt = " << volts << ", code = 0x"
            << Hex(code) << ", ADDR = 0x" << Hex(m_DeviceAddress) << std::endl;
    return WriteRegister(kVidRegister, code) && EnableVIDControl();
}

bool CI2CVoltageControlCHIL8214::EnableVIDControl()
{
    return SetRegisterBits(
        kControlRegister, kVidControlBit,
        {"CI2CVoltageControlCHIL8214::EnableVIDControl() - Failed to read from the VIDContorl "
         "register.",
         "CI2CVoltageControlCHIL8214::EnableVIDControl() - Register 0x60h = 0x",
         "CI2CVoltageControlCHIL8214::EnableVIDControl() - Failed to set the VIDContorl "
         "register."});
}

bool CI2CVoltageControlCHIL8214::GetVolt(double* volts)
{
    Debug() << "CI2CVoltageControlCHIL8214::GetVolt()" << std::endl;
    if (!m_bDetected) {
        return false;
    }
    SelectLine();
    std::uint8_t output = 0;
    if (!ReadRegister(kOutputRegister, &output)) {
        Debug() << "CI2CVoltageControlCHIL8214::GetVolt() - Failed to read from device."
                << std::endl;
        return false;
    }
    *volts = output * kOutputVoltsPerCount;
    return true;
}

bool CI2CVoltageControlCHIL8214::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count)
{
    regulator::ListLevels(
        kVoltageListEntries,
        [](std::uint32_t i) { return chl82xx::kMinVolts + i * chl82xx::kVoltsPerCode; }, millivolts,
        count);
    return true;
}
