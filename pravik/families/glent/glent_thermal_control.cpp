#include "pravik/families/glent/glent_thermal_control.h"

#include <exception>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "pravik/base/device_access.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/regdb/sm_asic_detect.h"

namespace {

constexpr std::uint32_t kNoTccAsicCode = 51;
constexpr std::uint32_t kOffsetBits = 0x3FF;
constexpr std::uint32_t kReadRequest = 1u << 10;
constexpr std::uint32_t kDataValid = 1u << 12;
constexpr std::uint32_t kDataBits = 0xFFF;
constexpr std::uint32_t kValidPolls = 1000;
constexpr std::uint32_t kWriteSettleMicroseconds = 10;

constexpr std::uint32_t kPowerDownDisable = 1u << 1;
constexpr std::uint32_t kRangeBit = 1u << 7;
constexpr std::uint32_t kCodeValid = 1u << 11;
constexpr std::uint32_t kCodeBits = 0x7FF;
constexpr std::uint32_t kTcenSensors = 8;
constexpr std::uint32_t kGlobalMaxTemperature = 0x383;
constexpr std::uint32_t kGlobalMaxIdentifier = 0x384;
constexpr std::uint32_t kThermtripIdentifier = 0x387;
constexpr std::uint32_t kThermtripTemperature = 0x388;

constexpr std::uint32_t kGnbTemperature = 0x19E;
constexpr double kGnbTemperatureOffset = 49.0;

}  // namespace

CGlentThermalControl::CGlentThermalControl(CGraphicsDevice* device, const TccWindowAddress& window)
    : CThermalControl(device), m_window(window)
{
    m_bThermalControlSupported = true;
    m_bTCCAccessDisabled =
        CSMASICDetect(device->GetVendorID(), device->GetDeviceID()).m_nAsicCode == kNoTccAsicCode;
}

void CGlentThermalControl::RestoreThermalSettings()
{
    if (m_bTCENPowerDownDisabled) {
        WriteTCC(kTconConfig0, m_savedTCONConfig0);
    }
}

double CGlentThermalControl::GetRemoteTemperature()
{
    return static_cast<double>(m_pDevice->MMRegRead32(kGnbTemperature) & 0xFF) -
           kGnbTemperatureOffset;
}

std::uint32_t CGlentThermalControl::GetRPMs()
{
    throw std::runtime_error("CGlentThermalControl::GetRPMs() - not supported");
}

bool CGlentThermalControl::SetManualRPMControl(bool manual)
{
    if (manual) {
        throw std::runtime_error("CGlentThermalControl::GetRPMs() - not supported");
    }
    return false;
}

std::uint32_t CGlentThermalControl::GetFanSpeedSetting()
{
    throw std::runtime_error("CGlentThermalControl::GetFanSpeedSetting() - not supported");
}

bool CGlentThermalControl::SetFanSpeedSetting(std::uint32_t /*percent*/)
{
    throw std::runtime_error("CGlentThermalControl::SetFanSpeedSetting() - not supported");
}

double CGlentThermalControl::ConvertTemperature(std::uint32_t code, bool range)
{
    return range ? code * 0.125 - 49.0 : code * 0.08545 - 25.0;
}

double CGlentThermalControl::GetThermalSensorReading(std::uint32_t sensor)
{
    Debug() << "CGlentThermalControl::GetThermalSensorReading, id = " << std::dec << sensor
            << std::endl;
    if (sensor == kGnbSensor) {
        return GetRemoteTemperature();
    }
    if (sensor >= kTcenSensors) {
        throw std::runtime_error(
            "CGlentThermalControl::GetThermalSensorReading() - thermal sensor id not recognized");
    }
    CheckTCENPowerDownDisable();
    const std::uint32_t code = ReadTCC(sensor);
    if ((code & kCodeValid) == 0) {
        Warning() << "CGlentThermalControl:GetThermalSensorReading() - TCEN reading : "
                     "Temperature Data Valid = 0"
                  << std::endl;
        return 0.0;
    }
    return ConvertTemperature(code & kCodeBits, (ReadTCC(kTconConfig0) & kRangeBit) != 0);
}

std::string CGlentThermalControl::Degrees(double value)
{
    std::ostringstream text;
    text << value << " C";
    return text.str();
}

bool CGlentThermalControl::GetGnbLimitInfo(std::uint16_t item, std::uint32_t limits,
                                           std::string& name, std::string& value)
{
    switch (item) {
    case 0:
        name = "GNB_TEMP_THRESHOLD";
        value = std::to_string((limits >> 8) & 0xFF) + " C";
        return true;
    case 1:
        name = "GNB_THERMTHRO_MASK";
        value = std::to_string((limits >> 16) & 1);
        return true;
    case 2:
        name = "CNB_THERMTHRO_MASK_SCLK";
        value = std::to_string((limits >> 17) & 1);
        return true;
    default:
        return false;
    }
}

double CGlentThermalControl::TccTemperature(std::uint32_t codeOffset, std::uint32_t config)
{
    return ConvertTemperature(ReadTCC(codeOffset) & kCodeBits, (config & kRangeBit) != 0);
}

std::string CGlentThermalControl::IdentifierText(std::uint32_t tcen, std::uint32_t rs)
{
    return "TCEN(" + std::to_string(tcen) + "), RS(" + std::to_string(rs) + ")";
}

std::string CGlentThermalControl::TccIdentifier(std::uint32_t offset)
{
    const std::uint32_t identifier = ReadTCC(offset);
    return IdentifierText((identifier >> 3) & 0x7, identifier & 0x7);
}

bool CGlentThermalControl::GetThermalInfo(std::uint16_t item, std::string& name, std::string& value)
{
    CheckTCENPowerDownDisable();
    const std::uint32_t limits = m_pDevice->MMRegRead32(kGnbLimits);
    if (GetGnbLimitInfo(item, limits, name, value)) {
        return true;
    }
    // Items 3-6: a temperature code and an identifier record each for the global maximum and
    // the thermal trip.
    struct TccItem {
        const char* name;
        std::uint32_t offset;
        bool temperature;
    };
    static constexpr TccItem kTccItems[] = {
        {"GLOBAL MAX TEMP.", kGlobalMaxTemperature, true},
        {"GLOBAL MAX IDENTIFIER", kGlobalMaxIdentifier, false},
        {"THERMTRIP TEMP.", kThermtripTemperature, true},
        {"THERMTRIP TEMP. ID", kThermtripIdentifier, false},
    };
    constexpr std::uint16_t kFirstTccItem = 3;
    if (item < kFirstTccItem || item - kFirstTccItem >= std::ssize(kTccItems)) {
        return false;
    }
    const TccItem& tccItem = kTccItems[item - kFirstTccItem];
    name = tccItem.name;
    value = tccItem.temperature ? Degrees(TccTemperature(tccItem.offset, ReadTCC(kTconConfig0)))
                                : TccIdentifier(tccItem.offset);
    return true;
}

void CGlentThermalControl::WriteTccRegister(std::uint32_t reg, std::uint32_t value,
                                            const char* owner, const char* failure) const
{
    if (!m_pDevice->GetDeviceAccess().WritePCIConfig32(0, m_window.devfn, reg, value)) {
        throw std::runtime_error(std::string(owner) + failure);
    }
}

std::uint32_t CGlentThermalControl::ReadTccData(const char* owner, const char* failure) const
{
    std::uint32_t data = 0;
    if (!m_pDevice->GetDeviceAccess().ReadPCIConfig32(0, m_window.devfn, m_window.dataRegister,
                                                      &data)) {
        throw std::runtime_error(std::string(owner) + failure);
    }
    return data;
}

std::uint32_t CGlentThermalControl::ReadTccWord(std::uint32_t offset, const char* owner)
{
    Debug() << owner << "::ReadTCC, offset = 0x" << pravik::Hex(offset, 8) << std::endl;
    WriteTccRegister(m_window.offsetRegister, (offset & kOffsetBits) | kReadRequest, owner,
                     "::ReadTCC() - PCI write operation of TCC offset failed");
    for (std::uint32_t poll = 1;; ++poll) {
        const std::uint32_t data =
            ReadTccData(owner, "::ReadTCC() - PCI read operation of TCC data failed");
        if ((data & kDataValid) != 0) {
            return data & kDataBits;
        }
        if (poll == kValidPolls) {
            Warning() << owner << "::ReadTCC - timeout polling TccDataValid bit" << std::endl;
            return 0;
        }
        m_pDevice->MicroSecondDelay(1);
    }
}

void CGlentThermalControl::WriteTccWord(std::uint32_t offset, std::uint32_t data, const char* owner)
{
    Debug() << owner << "::WriteTCC, offset = 0x" << pravik::Hex(offset, 8) << ", data = 0x"
            << pravik::Hex(data, 8) << std::endl;
    WriteTccRegister(m_window.offsetRegister, offset & kOffsetBits, owner,
                     "::WriteTCC() - PCI write operation of TCC offset failed");
    WriteTccRegister(m_window.dataRegister, data, owner,
                     "::WriteTCC() - PCI write operation of TCC data failed");
    const std::uint32_t readback =
        ReadTccData(owner, "::WriteTCC() - PCI read operation of TCC data failed");
    Debug() << owner << "::WriteTCC() - readback 0xA8 = 0x" << pravik::Hex(readback, 8)
            << std::endl;
    m_pDevice->MicroSecondDelay(kWriteSettleMicroseconds);
}

std::uint32_t CGlentThermalControl::ReadTCC(std::uint32_t offset)
{
    if (m_bTCCAccessDisabled) {
        return 0;
    }
    try {
        return ReadTccWord(offset, "CGlentThermalControl");
    } catch (const std::exception& error) {
        Error() << "CGlentThermalControl::ReadTCC - critical error : " << error.what() << std::endl;
        return 0;
    }
}

void CGlentThermalControl::WriteTCC(std::uint32_t offset, std::uint32_t data)
{
    if (m_bTCCAccessDisabled) {
        return;
    }
    try {
        WriteTccWord(offset, data, "CGlentThermalControl");
    } catch (const std::exception& error) {
        Error() << "CGlentThermalControl::WriteTCC - ciritical error : " << error.what()
                << std::endl;
    }
}

void CGlentThermalControl::DisableTconPowerDown(const char* operation, std::uint32_t bit)
{
    if (m_bTCENPowerDownDisabled) {
        return;
    }
    m_savedTCONConfig0 = ReadTCC(kTconConfig0);
    Debug() << operation << " - current TCON_CONFIG0 = 0x" << std::hex << m_savedTCONConfig0
            << std::endl;
    WriteTCC(kTconConfig0, m_savedTCONConfig0 | bit);
    m_bTCENPowerDownDisabled = true;
}

void CGlentThermalControl::CheckTCENPowerDownDisable()
{
    DisableTconPowerDown("CGlentThermalControl::CheckTCENPowerDownDisable()", kPowerDownDisable);
}
