#include "pravik/families/tamsel/tamsel_thermal_control.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>
#include <tuple>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kClockSelect = 408;
constexpr std::uint32_t kXCLKDividedBy4 = 1u << 9;
constexpr std::uint32_t kTemperatureTrim = 459;
constexpr unsigned kTrimShift = 4;
constexpr std::uint32_t kCombinedTemperature = 464;
constexpr unsigned kCombinedShift = 16;
constexpr std::uint32_t kTenBits = 0x3FF;
constexpr std::uint32_t kTenBitSign = 1u << 9;
constexpr std::uint32_t kMaximumEdges = 8;
constexpr std::uint32_t kFanControllerSelect = 1513;
constexpr TSSFanRegisters kFanRegisters = {475, 476, 477, 482, 483, 463, 465, 0x7FF};
constexpr double kDegreesPerCount = 0.5;
// Sensors 30 to 34 and their registers.
constexpr std::uint32_t kFirstSensor = 30;
constexpr std::uint32_t kSensorRegisters[] = {472, 473, 474, 543, 544};
constexpr double kDieHalfSize = 100.0;

// A 10-bit two's-complement number.
int TenBitSigned(std::uint32_t raw)
{
    return (raw & kTenBitSign) != 0 ? static_cast<int>(raw) - 1024 : static_cast<int>(raw);
}

}  // namespace

CTamselThermalControl::CTamselThermalControl(CGraphicsDevice* device)
    : CTSSThermalControl(device, kFanRegisters, "CTamselThermalControl"),
      m_XCLK(device->GetReferenceClock())
{
    m_bHasThermalDeviceType7 = true;
    if ((device->MMRegRead32(kClockSelect) & kXCLKDividedBy4) != 0) {
        m_XCLK /= 4;
    }
    m_bThermalControlSupported = true;
    m_bInternalFanControl =
        !m_bFanControlSupported || (device->MMRegRead32(kFanControllerSelect) & 1u) != 0;
    if (m_bInternalFanControl) {
        m_bHasThermalDeviceType6 = false;
        ManualRPMControl = false;
        m_bFanControlSupported = m_fan.Mode() != 0 && m_fan.HasTachometer();
        m_bHasThermalDeviceType2 = m_bFanControlSupported;
    }
    if (CSMCControl* smc = device->GetSMCControl()) {
        FirmwareFanControlSupported = smc->DumpFanTable();
    }
    Debug() << "CTamselThermalControl() - CG core clock (XCLK) = " << std::dec << m_XCLK
            << std::endl;
    m_sensorLocations = {
        {29, {0, 0}}, {30, {-50, -50}}, {31, {-50, 50}}, {32, {50, 50}}, {33, {50, -50}}};
}

bool CTamselThermalControl::UsesBoardFan() const
{
    return m_bHasThermalDeviceType6 && !m_bInternalFanControl;
}

// A stopped fan (no period) or a clock too fast for the tachometer's scale reads 0.
std::uint32_t CTamselThermalControl::GetRPMs()
{
    if (UsesBoardFan()) {
        return CI2CThermalControl::GetRPMs();
    }
    if (!m_bFanControlSupported) {
        return 0;
    }
    return m_fan.RPMs(m_XCLK);
}

bool CTamselThermalControl::GetManualRPMControl()
{
    return UsesBoardFan() ? CI2CThermalControl::GetManualRPMControl() : ManualRPMControl;
}

bool CTamselThermalControl::SetManualRPMControl(bool manual)
{
    Debug() << "CTamselThermalControl()::SetManualRPMControl = " << manual << std::endl;
    if (manual == ManualRPMControl) {
        return true;
    }
    if (UsesBoardFan()) {
        CI2CThermalControl::SetManualRPMControl(manual);
        ManualRPMControl = manual;
        return true;
    }
    m_fan.SetManual(manual, FirmwareFanControlSupported);
    ManualRPMControl = manual;
    return true;
}

bool CTamselThermalControl::GetFanEdgePerRevolution(std::uint32_t* edges)
{
    if (UsesBoardFan()) {
        *edges = 0;
        return false;
    }
    *edges = m_fan.EdgesPerRevolution();
    return true;
}

bool CTamselThermalControl::SetFanEdgePerRevolution(std::uint32_t edges)
{
    if (UsesBoardFan() || edges == 0 || edges > kMaximumEdges) {
        return false;
    }
    m_fan.SetEdgesPerRevolution(edges);
    return true;
}

std::uint32_t CTamselThermalControl::GetThermalSensorCount()
{
    CGraphicsDevice* device = m_pDevice;
    if (pravik::IsKettarDevice(device) || pravik::IsVimbleDevice(device) ||
        pravik::IsNambreDevice(device) || pravik::IsFelvoDevice(device) ||
        pravik::IsSaquelDevice(device)) {
        return 1;
    }
    if (pravik::IsOrlinDevice(device) || pravik::IsQuistDevice(device) ||
        pravik::IsMorvaneDevice(device)) {
        return 4;
    }
    if (pravik::IsPashelDevice(device)) {
        return 3;
    }
    Error() << "CTamselThermalControl::GetThermalSensorCount() - TSS count could not be determined"
            << std::endl;
    return 0;
}

bool CTamselThermalControl::QueryThermalSensor(std::uint32_t sensor)
{
    CGraphicsDevice* device = m_pDevice;
    if ((pravik::IsNambreDevice(device) || pravik::IsFelvoDevice(device) ||
         pravik::IsKettarDevice(device) || pravik::IsVimbleDevice(device)) &&
        (sensor == 29 || sensor == 30)) {
        return true;
    }
    if ((pravik::IsQuistDevice(device) || pravik::IsMorvaneDevice(device) ||
         pravik::IsOrlinDevice(device)) &&
        sensor >= 29 && sensor <= 33) {
        return true;
    }
    if (pravik::IsPashelDevice(device) && sensor >= 29 && sensor <= 32) {
        return true;
    }
    if (pravik::IsSaquelDevice(device) && (sensor == 29 || sensor == 30)) {
        return true;
    }
    return sensor == kRemoteSensor && HasThermalSensor();
}

// The combined reading is a 10-bit two's-complement count of half degrees (the third of three
// reads).
double CTamselThermalControl::CombinedReading()
{
    m_pDevice->MMRegRead32(kCombinedTemperature);
    m_pDevice->MMRegRead32(kCombinedTemperature);
    const std::uint32_t raw =
        (m_pDevice->MMRegRead32(kCombinedTemperature) >> kCombinedShift) & kTenBits;
    Warning() << "CTamselThermalControl::GetThermalSensorReading : raw  = " << std::hex << raw
              << std::endl;
    return TenBitSigned(raw) * kDegreesPerCount;
}

double CTamselThermalControl::SensorReading(std::uint32_t reg)
{
    const std::uint32_t raw = m_pDevice->MMRegRead32(reg) & kTenBits;
    const std::uint32_t trim = (m_pDevice->MMRegRead32(kTemperatureTrim) >> kTrimShift) & kTenBits;
    auto warning = Warning();
    warning << "CTamselThermalControl::GetThermalSensorReading : raw_adc  = " << std::hex << raw
            << std::endl;
    warning << "CTamselThermalControl::GetThermalSensorReading : toffset = " << std::hex << trim
            << std::endl;
    return (static_cast<int>(raw) + TenBitSigned(trim)) * kDegreesPerCount;
}

double CTamselThermalControl::GetThermalSensorReading(std::uint32_t sensor)
{
    if (sensor == kCombinedSensor) {
        return CombinedReading();
    }
    if (sensor >= kFirstSensor && sensor < kFirstSensor + std::size(kSensorRegisters)) {
        return SensorReading(kSensorRegisters[sensor - kFirstSensor]);
    }
    if (sensor == kRemoteSensor) {
        return HasThermalSensor() ? GetRemoteTemperature() : 0.0;
    }
    Error() << "CTamselThermalControl::GetThermalSensorReading() - thermal sensor ID = " << std::dec
            << sensor << " not recognized." << std::endl;
    return 0.0;
}

bool CTamselThermalControl::GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax)
{
    *xMin = *yMin = -kDieHalfSize;
    *xMax = *yMax = kDieHalfSize;
    return true;
}
