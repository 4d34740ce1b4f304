/*
 * Combines readings from an external sensor chip with direct register access to the GPU's die
 * sensors and fan controller. The constructor detects the clock rate, the fan controller and its
 * mode, and later calls rely on these cached results: GetRPMs scales by the clock, and the
 * manual-mode methods use the stored flag and saved mode. Temperatures come from three paths
 * chosen by sensor number. Fan register fields are changed by read, mask and write, so
 * neighbouring bits survive.
 */
#include "pravik/families/sorlen/sorlen_thermal_control.h"

#include <cmath>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kClockSelect = 408;
constexpr std::uint32_t kXCLKDividedBy4 = 1u << 9;
constexpr std::uint32_t kTemperatureTrim = 459;
constexpr std::uint32_t kRawTemperature = 464;
constexpr std::uint32_t kFanDuty = 475;
constexpr std::uint32_t kFullDuty = 0x86;
constexpr std::uint32_t kFanControl = 477;
constexpr unsigned kFanModeShift = 11;
constexpr std::uint32_t kFanModeMask = 0x7;
constexpr std::uint32_t kManualFanMode = 1;
constexpr std::uint32_t kTachometerPeriod = 483;
constexpr double kRPMScale = 60000000000.0;
constexpr std::uint32_t kTachometerClockScale = 100000;
constexpr std::uint32_t kRemoteSensor = 37;
constexpr double kDieHalfSize = 100.0;

// Both bounds are inclusive: Bits(v, 13, 11) gives a 3-bit value. The width must stay below 32,
// since a shift by 32 is undefined.
std::uint32_t Bits(std::uint32_t value, unsigned high, unsigned low)
{
    return (value >> low) & ((1u << (high - low + 1)) - 1);
}

// The die sensors 31 to 34.
std::uint32_t SensorRegister(std::uint32_t sensor)
{
    switch (sensor) {
    case 31:
        return 473;
    case 32:
        return 474;
    case 33:
        return 543;
    case 34:
        return 544;
    default:
        // 0 means no such register; GetThermalSensorReading tests for it.
        return 0;
    }
}

}  // namespace

CSorlenThermalControl::CSorlenThermalControl(CGraphicsDevice* device)
    : CI2CThermalControl(device), m_XCLK(device->GetReferenceClock())
{
    // The tachometer counts this divided clock, so a reference of 2700 becomes 675 when the bit is
    // set.
    if ((device->MMRegRead32(kClockSelect) & kXCLKDividedBy4) != 0) {
        m_XCLK /= 4;
    }
    m_bThermalControlSupported = true;
    const std::uint32_t id = device->GetDeviceID();
    const std::uint32_t mode = Bits(device->MMRegRead32(kFanControl), 13, 11);
    // These two device IDs are taken to have the controller whatever the registers say; a mode of
    // 1 found here counts as manual.
    if (id == 0x9440 || id == 0x9442) {
        m_bInternalFanController = true;
        if (mode == kManualFanMode) {
            m_bManualRPMControl = true;
        } else {
            m_SavedFanMode = mode;
        }
    } else {
        // Other parts must show both a nonzero mode and a nonzero tachometer period.
        m_bInternalFanController = mode != 0 && device->MMRegRead32(kTachometerPeriod) != 0;
    }
    m_bFanControlSupported = m_bInternalFanController;
    m_SensorLocations = {{29, {0.0, 0.0}},
                         {30, {-50.0, -50.0}},
                         {31, {-50.0, 50.0}},
                         {32, {50.0, 50.0}},
                         {33, {50.0, -50.0}}};
}

// (60,000,000,000 / T) / Q with Q = 100000 / XCLK; a period or Q of 0 reads 0.
std::uint32_t CSorlenThermalControl::GetRPMs()
{
    if (!m_bInternalFanController) {
        return 0;
    }
    const std::uint32_t period = m_pDevice->MMRegRead32(kTachometerPeriod);
    // Integer division: an XCLK of 10000 gives 10, so a period of 3000000 reads 60000000000 /
    // 3000000 / 10 = 2000 RPM. An XCLK above 100000 gives 0, which the next test catches before
    // the division.
    const std::uint32_t q = m_XCLK == 0 ? 0 : kTachometerClockScale / m_XCLK;
    if (period == 0 || q == 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::trunc(kRPMScale / period / q));
}

bool CSorlenThermalControl::GetManualRPMControl()
{
    return m_bManualRPMControl;
}

bool CSorlenThermalControl::SetManualRPMControl(bool manual)
{
    // Entering manual mode twice must not save mode 1 over the controller's own mode.
    if (manual == m_bManualRPMControl) {
        return true;
    }
    const std::uint32_t value = m_pDevice->MMRegRead32(kFanControl);
    const std::uint32_t field = kFanModeMask << kFanModeShift;
    if (manual) {
        m_SavedFanMode = Bits(value, 13, 11);
        m_pDevice->MMRegWrite32(kFanControl, (value & ~field) | (kManualFanMode << kFanModeShift));
    } else {
        m_pDevice->MMRegWrite32(kFanControl, (value & ~field) | (m_SavedFanMode << kFanModeShift));
    }
    m_bManualRPMControl = manual;
    return true;
}

std::uint32_t CSorlenThermalControl::GetFanSpeedSetting()
{
    const std::uint32_t duty = m_pDevice->MMRegRead32(kFanDuty) & 0xFF;
    if (duty == kFullDuty) {
        return 100;
    }
    // Rounding up undoes the truncation in SetFanSpeedSetting: 99 % is stored as 132, 132 * 100 /
    // 134 is about 98.5, and 99 is returned.
    return static_cast<std::uint32_t>(std::ceil(duty * 100.0 / 134.0));
}

// Above 100 % the eight duty bits would wrap to a slow fan: refused.
bool CSorlenThermalControl::SetFanSpeedSetting(std::uint32_t percent)
{
    if (percent > 100) {
        Error() << "CSorlenThermalControl::SetFanSpeedSetting() - " << percent
                << " % refused (0 to 100)" << std::endl;
        return false;
    }
    const std::uint32_t duty = percent == 100 ? kFullDuty : percent * 134 / 100;
    const std::uint32_t value = m_pDevice->MMRegRead32(kFanDuty);
    // Bits 31:8 are written back as read.
    m_pDevice->MMRegWrite32(kFanDuty, (value & ~0xFFu) | duty);
    return true;
}

bool CSorlenThermalControl::QueryThermalSensor(std::uint32_t sensor)
{
    switch (sensor) {
    case 29:
    case 30:
    case 31:
        return true;
    case 32:
        return pravik::IsJostraDevice(m_pDevice) || pravik::IsKelmoDevice(m_pDevice) ||
               pravik::IsIlvarDevice(m_pDevice);
    case kRemoteSensor:
        return m_bThermalSensor;
    default:
        return false;
    }
}

double CSorlenThermalControl::GetThermalSensorReading(std::uint32_t sensor)
{
    if (sensor == 29 || sensor == 30) {
        const std::uint32_t raw = Bits(m_pDevice->MMRegRead32(kRawTemperature), 25, 16);
        Warning() << "CSorlenThermalControl::GetThermalSensorReading : raw  = " << std::hex << raw
                  << std::dec << std::endl;
        // With bit 9 clear, bit 0 is the half degree: a raw value of 91 gives 45 + 0.5 = 45.5.
        const double half = 0.5 * (raw & 1);
        return (raw & 0x200) == 0 ? (raw >> 1) + half : -((1024.0 - raw) * 0.5 + half);
    }
    // Without the external sensor chip this reads 0.0, with no Error line.
    if (sensor == kRemoteSensor) {
        return m_bThermalSensor ? GetRemoteTemperature() : 0.0;
    }
    if (const std::uint32_t reg = SensorRegister(sensor); reg != 0) {
        const auto value = static_cast<int>(m_pDevice->MMRegRead32(reg) & 0x3FF);
        int offset = static_cast<int>(Bits(m_pDevice->MMRegRead32(kTemperatureTrim), 13, 4));
        // The trim is a signed 10-bit number: a field of 1020 means -4, and a value of 130 then
        // reads (130 - 4) * 0.5 = 63.0 degrees.
        if (offset >= 512) {
            offset -= 1024;
        }
        return (value + offset) * 0.5;
    }
    Error() << "CSorlenThermalControl::GetThermalSensorReading() - thermal "
               "sensor ID = "
            << sensor << " not recognized." << std::endl;
    return 0.0;
}

bool CSorlenThermalControl::GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax)
{
    *xMin = -kDieHalfSize;
    *yMin = -kDieHalfSize;
    *xMax = kDieHalfSize;
    *yMax = kDieHalfSize;
    return true;
}

bool CSorlenThermalControl::GetSensorLocation(std::uint32_t sensor, double* x, double* y)
{
    const auto found = m_SensorLocations.find(sensor);
    // An unknown sensor still writes both outputs, as 0.0.
    if (found == m_SensorLocations.end()) {
        *x = 0.0;
        *y = 0.0;
        return false;
    }
    *x = found->second.first;
    *y = found->second.second;
    return true;
}
