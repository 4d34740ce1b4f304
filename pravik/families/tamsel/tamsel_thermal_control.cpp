#include "pravik/families/tamsel/tamsel_thermal_control.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>
#include <tuple>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kClockSelect = 408;
constexpr std::uint32_t kXCLKDividedBy4 = 1u << 9;
constexpr std::uint32_t kTemperatureTrim = 459;
constexpr unsigned kTrimShift = 4;
constexpr std::uint32_t kCaptureControl = 463;
constexpr std::uint32_t kCaptureRestart = 1u << 9;
constexpr std::uint32_t kCombinedTemperature = 464;
constexpr unsigned kCombinedShift = 16;
constexpr std::uint32_t kCapturedTemperatures = 465;
constexpr unsigned kHighestShift = 16;
constexpr std::uint32_t kCaptureMask = 0x7FF;
constexpr std::uint32_t kTenBits = 0x3FF;
constexpr std::uint32_t kTenBitSign = 1u << 9;
constexpr std::uint32_t kFanDuty = 475;
constexpr std::uint32_t kFanScale = 476;
constexpr unsigned kMinimumDutyShift = 8;
constexpr std::uint32_t kByte = 0xFF;
constexpr std::uint32_t kFanControl = 477;
constexpr unsigned kFanModeShift = 11;
constexpr std::uint32_t kFanModeMask = 0x7;
constexpr std::uint32_t kManualFanMode = 1;
constexpr std::uint32_t kTachometerEdges = 482;
constexpr std::uint32_t kEdgesMask = 0x7;
constexpr std::uint32_t kMaximumEdges = 8;
constexpr std::uint32_t kTachometerPeriod = 483;
constexpr std::uint32_t kFanControllerSelect = 1513;
constexpr double kRPMScale = 6e10;
constexpr std::uint32_t kTachometerClockScale = 100000;
constexpr double kDegreesPerCount = 0.5;
constexpr double kDutyFloor = 0.2;
constexpr std::uint32_t kFullSpeed = 100;
constexpr std::uint32_t kDisableFirmwareFanControl = 0x5C;
constexpr std::uint32_t kEnableFirmwareFanControl = 0x5B;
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
    : CI2CThermalControl(device), m_XCLK(device->GetReferenceClock())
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
        const std::uint32_t mode =
            (device->MMRegRead32(kFanControl) >> kFanModeShift) & kFanModeMask;
        m_bFanControlSupported = mode != 0 && device->MMRegRead32(kTachometerPeriod) != 0;
        m_bHasThermalDeviceType2 = m_bFanControlSupported;
    }
    if (CSMCControl* smc = device->GetSMCControl()) {
        FirmwareFanControlSupported = smc->DumpFanTable();
    }
    Debug() << "CTamselThermalControl() - CG core clock (XCLK) = " << std::dec << m_XCLK
            << std::endl;
    m_SensorLocations = {
        {29, {0, 0}}, {30, {-50, -50}}, {31, {-50, 50}}, {32, {50, 50}}, {33, {50, -50}}};
}

bool CTamselThermalControl::UsesExternalFan() const
{
    return m_bHasThermalDeviceType6 && !m_bInternalFanControl;
}

// A stopped fan (no period) or a clock too fast for the tachometer's scale reads 0.
std::uint32_t CTamselThermalControl::GetRPMs()
{
    if (UsesExternalFan()) {
        return CI2CThermalControl::GetRPMs();
    }
    if (!m_bFanControlSupported) {
        return 0;
    }
    const std::uint32_t period = m_pDevice->MMRegRead32(kTachometerPeriod);
    const std::uint32_t scale = m_XCLK == 0 ? 0 : kTachometerClockScale / m_XCLK;
    if (period == 0 || scale == 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(kRPMScale / period / scale);
}

bool CTamselThermalControl::GetManualRPMControl()
{
    return UsesExternalFan() ? CI2CThermalControl::GetManualRPMControl() : ManualRPMControl;
}

void CTamselThermalControl::SwitchFirmwareFanControl(bool on)
{
    if (!FirmwareFanControlSupported) {
        return;
    }
    const char* const change = on ? "enabling" : "disabling";
    Debug() << "CTamselThermalControl()::SetManualRPMControl() - " << change
            << " firmware fan control" << std::endl;
    CSMCControl* smc = m_pDevice->GetSMCControl();
    if (smc == nullptr ||
        !smc->send_cmd(on ? kEnableFirmwareFanControl : kDisableFirmwareFanControl)) {
        Debug() << "CTamselThermalControl()::SetManualRPMControl() - " << change
                << " firmware fan control failed" << std::endl;
    }
}

bool CTamselThermalControl::SetManualRPMControl(bool manual)
{
    Debug() << "CTamselThermalControl()::SetManualRPMControl = " << manual << std::endl;
    if (manual == ManualRPMControl) {
        return true;
    }
    if (UsesExternalFan()) {
        CI2CThermalControl::SetManualRPMControl(manual);
        ManualRPMControl = manual;
        return true;
    }
    std::uint32_t control = m_pDevice->MMRegRead32(kFanControl);
    const std::uint32_t modeBits = kFanModeMask << kFanModeShift;
    SwitchFirmwareFanControl(!manual);
    if (manual) {
        m_SavedFanMode = (control >> kFanModeShift) & kFanModeMask;
        control = (control & ~modeBits) | (kManualFanMode << kFanModeShift);
    } else {
        control = (control & ~modeBits) | (m_SavedFanMode << kFanModeShift);
    }
    ManualRPMControl = manual;
    m_pDevice->MMRegWrite32(kFanControl, control);
    return true;
}

// The duty in percent of the full scale, rounded up; a full scale of 0 with another duty reads 0.
std::uint32_t CTamselThermalControl::GetFanSpeedSetting()
{
    if (UsesExternalFan()) {
        return CI2CThermalControl::GetFanSpeedSetting();
    }
    const std::uint32_t duty = m_pDevice->MMRegRead32(kFanDuty) & kByte;
    const std::uint32_t full = m_pDevice->MMRegRead32(kFanScale) & kByte;
    if (duty == full) {
        return kFullSpeed;
    }
    if (full == 0) {
        return 0;
    }
    return std::min(static_cast<std::uint32_t>(std::ceil(duty * 100.0 / full)), kFullSpeed);
}

bool CTamselThermalControl::SetFanSpeedSetting(std::uint32_t percent)
{
    if (UsesExternalFan()) {
        return CI2CThermalControl::SetFanSpeedSetting(percent);
    }
    percent = std::min(percent, kFullSpeed);
    const std::uint32_t dutyRegister = m_pDevice->MMRegRead32(kFanDuty);
    const std::uint32_t scale = m_pDevice->MMRegRead32(kFanScale);
    const std::uint32_t full = scale & kByte;
    const std::uint32_t floor = std::max((scale >> kMinimumDutyShift) & kByte,
                                         static_cast<std::uint32_t>(kDutyFloor * full));
    std::uint32_t duty = percent == kFullSpeed ? full : percent * full / 100;
    duty = std::max(duty, floor);
    m_pDevice->MMRegWrite32(kFanDuty, (dutyRegister & ~kByte) | duty);
    return true;
}

bool CTamselThermalControl::GetFanEdgePerRevolution(std::uint32_t* edges)
{
    if (UsesExternalFan()) {
        *edges = 0;
        return false;
    }
    *edges = (m_pDevice->MMRegRead32(kTachometerEdges) & kEdgesMask) + 1;
    return true;
}

bool CTamselThermalControl::SetFanEdgePerRevolution(std::uint32_t edges)
{
    if (UsesExternalFan() || edges == 0 || edges > kMaximumEdges) {
        return false;
    }
    const std::uint32_t value = m_pDevice->MMRegRead32(kTachometerEdges);
    m_pDevice->MMRegWrite32(kTachometerEdges, (value & ~kEdgesMask) | ((edges - 1) & kEdgesMask));
    return true;
}

void CTamselThermalControl::TempMinMaxControl()
{
    const std::uint32_t value = m_pDevice->MMRegRead32(kCaptureControl);
    m_pDevice->MMRegWrite32(kCaptureControl, value & ~kCaptureRestart);
    m_pDevice->MMRegWrite32(kCaptureControl, value | kCaptureRestart);
    m_pDevice->MMRegWrite32(kCaptureControl, value & ~kCaptureRestart);
}

double CTamselThermalControl::GetTempMax()
{
    return ((m_pDevice->MMRegRead32(kCapturedTemperatures) >> kHighestShift) & kCaptureMask) *
           kDegreesPerCount;
}

double CTamselThermalControl::GetTempMin()
{
    return (m_pDevice->MMRegRead32(kCapturedTemperatures) & kCaptureMask) * kDegreesPerCount;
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
    CToolLog::Instance()->Error
        << "CTamselThermalControl::GetThermalSensorCount() - TSS count could not be determined"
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
    CToolLog::Instance()->Warning << "CTamselThermalControl::GetThermalSensorReading : raw  = "
                                  << std::hex << raw << std::endl;
    return TenBitSigned(raw) * kDegreesPerCount;
}

double CTamselThermalControl::SensorReading(std::uint32_t reg)
{
    const std::uint32_t raw = m_pDevice->MMRegRead32(reg) & kTenBits;
    const std::uint32_t trim = (m_pDevice->MMRegRead32(kTemperatureTrim) >> kTrimShift) & kTenBits;
    std::ostream& warning = CToolLog::Instance()->Warning;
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
    CToolLog::Instance()->Error
        << "CTamselThermalControl::GetThermalSensorReading() - thermal sensor ID = " << std::dec
        << sensor << " not recognized." << std::endl;
    return 0.0;
}

bool CTamselThermalControl::GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax)
{
    *xMin = *yMin = -kDieHalfSize;
    *xMax = *yMax = kDieHalfSize;
    return true;
}

bool CTamselThermalControl::GetSensorLocation(std::uint32_t sensor, double* x, double* y)
{
    const auto found = m_SensorLocations.find(sensor);
    if (found == m_SensorLocations.end()) {
        *x = *y = 0;
        return false;
    }
    std::tie(*x, *y) = found->second;
    return true;
}
