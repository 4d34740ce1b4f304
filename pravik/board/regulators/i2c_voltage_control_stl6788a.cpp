#include "pravik/board/regulators/i2c_voltage_control_stl6788a.h"

#include <cmath>
#include <optional>

#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/graphics_device.h"

namespace {

using regulator::Hex;

constexpr std::uint8_t kManufacturerIdRegister = 0xD0;
constexpr std::uint8_t kManufacturerIds[] = {0x53, 0x11};
constexpr std::uint8_t kOverrideRegister = 0xD3;
constexpr std::uint8_t kOverrideOn = 0x80;
constexpr std::uint8_t kCodeBits = 0x3F;
constexpr std::uint8_t kFirstPresetRegister = 0xD4;
constexpr std::uint32_t kPresets = 4;
constexpr std::uint8_t kCodes = 63;
constexpr const char* kReadFailed =
    "CI2CVoltageControlSTL6788A::GetVolt() - Failed to read from device.";

// Code c is 1.35 V less 12.5 mV per code, and 2.5 mV more where its low three bits are all
// set; built from tenths of millivolts so that every level is the nearest double.
VIDTable BuildTable()
{
    VIDTable table;
    for (std::uint8_t code = 0; code < kCodes; ++code) {
        const int tenths = 13500 - 125 * code + ((code & 0x07) == 0x07 ? 25 : 0);
        table.push_back({code, tenths / 10000.0});
    }
    return table;
}

}  // namespace

CI2CVoltageControlSTL6788A::CI2CVoltageControlSTL6788A(CGraphicsDevice* device, CI2CControl* i2c,
                                                       std::uint32_t line, std::uint8_t address)
    : CI2CVoltageControl(i2c, line, address), m_pDevice(device), m_VIDTable(BuildTable())
{
}

bool CI2CVoltageControlSTL6788A::Detect()
{
    Debug() << "CI2CVoltageControlSTL6788A::Detect()" << std::endl;
    SelectLine();
    std::uint8_t id = 0;
    if (!ReadRegister(kManufacturerIdRegister, &id)) {
        Debug() << "CI2CVoltageControlSTL6788A::Detect() - Failed to read MFG_ID." << std::endl;
        return false;
    }
    Debug() << "CI2CVoltageControlSTL6788A::Detect() - STL6788A MFG_ID = 0x" << Hex(id)
            << std::endl;
    if (id != kManufacturerIds[0] && id != kManufacturerIds[1]) {
        return false;
    }
    m_bDetected = true;
    Debug() << "CI2CVoltageControlSTL6788A::Detect() - STL6788A device ID detected." << std::endl;
    return true;
}

bool CI2CVoltageControlSTL6788A::SetVolt(double volts)
{
    if (!m_bDetected || !std::isfinite(volts)) {
        return false;
    }
    const std::uint8_t code = VoltToHex(volts);
    Debug() << "CI2CVoltageControlSTL6788A::SetVolt() - volt = " << volts << ", code = 0x"
            << Hex(code) << ", ADDR = 0x" << Hex(m_DeviceAddress) << std::endl;
    SelectLine();
    return WriteRegisterAndFreeBus(kOverrideRegister, code | kOverrideOn);
}

bool CI2CVoltageControlSTL6788A::GetVolt(double* volts)
{
    Debug() << "CI2CVoltageControlSTL6788A::GetVolt()" << std::endl;
    if (!m_bDetected) {
        return false;
    }
    SelectLine();
    std::uint8_t control = 0;
    if (!ReadRegister(kOverrideRegister, &control)) {
        Debug() << kReadFailed << std::endl;
        return false;
    }
    if ((control & kOverrideOn) != 0) {
        return HexToVolt(control & kCodeBits, volts);
    }
    CVoltageControl* vidControl = m_pDevice->GetVIDVoltageControl();
    std::uint32_t vid = 0;
    if (vidControl == nullptr || !vidControl->GetVDDCVID(&vid)) {
        Debug() << "CI2CVoltageControlSTL6788A::GetVolt() - Failed to read GPIO VID" << std::endl;
        return false;
    }
    Debug() << "CI2CVoltageControlSTL6788A::GetVolt() - VID = " << vid << std::endl;
    if (vid >= kPresets) {
        return false;
    }
    std::uint8_t preset = 0;
    if (!ReadRegister(static_cast<std::uint8_t>(kFirstPresetRegister + vid), &preset)) {
        Debug() << kReadFailed << std::endl;
        return false;
    }
    return HexToVolt(preset & kCodeBits, volts);
}

bool CI2CVoltageControlSTL6788A::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count)
{
    regulator::ListTable(m_VIDTable, millivolts, count);
    return true;
}

std::uint8_t CI2CVoltageControlSTL6788A::VoltToHex(double volts) const
{
    return regulator::FloorSearch(m_VIDTable, volts);
}

// A code the table lacks reads as 0.0 V and not found.
bool CI2CVoltageControlSTL6788A::HexToVolt(std::uint8_t code, double* volts) const
{
    const std::optional<double> found =
        regulator::ExactLookup(m_VIDTable, code, "CI2CVoltageControlSTL6788A::HexToVolt() = ");
    *volts = found.value_or(0.0);
    return found.has_value();
}
