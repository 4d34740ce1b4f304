#include "pravik/families/shared/thermal/tss_thermal_control.h"

#include <ostream>
#include <tuple>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr unsigned kRawShift = 12;
constexpr std::uint32_t kRawMask = 0xFFF;
constexpr std::uint32_t kRawSign = 1u << 11;
constexpr int kRawRange = 4096;
constexpr double kDegreesPerRaw = 0.25;

}  // namespace

CTSSThermalControl::CTSSThermalControl(CGraphicsDevice* device, const TSSFanRegisters& fan,
                                       const char* className)
    : CI2CThermalControl(device), m_className(className), m_fan(device, fan, className)
{
}

bool CTSSThermalControl::TakeGpuFanWithoutBoardFan()
{
    m_bThermalControlSupported = true;
    if (m_bFanControlSupported) {
        return false;
    }
    m_bHasThermalDeviceType6 = false;
    ManualRPMControl = false;
    if (m_fan.HasTachometer()) {
        m_bFanControlSupported = true;
        m_bHasThermalDeviceType2 = true;
    }
    return true;
}

bool CTSSThermalControl::FirmwareFanTableSet()
{
    CSMCControl* smc = m_pDevice->GetSMCControl();
    return smc != nullptr && smc->DumpFanTable();
}

std::uint32_t CTSSThermalControl::FanRPMs(std::uint32_t xclk, std::uint32_t most)
{
    if (UsesBoardFan()) {
        if (const std::uint32_t rpm = CI2CThermalControl::GetRPMs(); rpm != 0) {
            return rpm;
        }
    }
    if (!m_bFanControlSupported) {
        Error() << m_className << "::GetRPMs() - can't find source for RPM reading." << std::endl;
        return 0;
    }
    const std::uint32_t rpm = m_fan.RPMs(xclk);
    return rpm > most ? 0 : rpm;
}

bool CTSSThermalControl::GetManualRPMControl()
{
    if (UsesBoardFan() && m_bHasThermalDeviceType6) {
        return CI2CThermalControl::GetManualRPMControl();
    }
    return ManualRPMControl;
}

bool CTSSThermalControl::SetManualRPMControl(bool manual)
{
    Debug() << m_className << "()::SetManualRPMControl = " << manual << std::endl;
    if (manual == GetManualRPMControl()) {
        return true;
    }
    if (UsesBoardFan()) {
        CI2CThermalControl::SetManualRPMControl(manual);
    } else {
        m_fan.SetManual(manual, FirmwareRunsFan());
    }
    ManualRPMControl = manual;
    return true;
}

double CTSSThermalControl::QuarterDegreeReading(std::uint32_t word)
{
    const std::uint32_t raw = (word >> kRawShift) & kRawMask;
    Warning() << m_className << "::GetThermalSensorReading : raw_adc  = " << std::hex << raw
              << std::dec << std::endl;
    const int counts =
        (raw & kRawSign) != 0 ? static_cast<int>(raw) - kRawRange : static_cast<int>(raw);
    return counts * kDegreesPerRaw;
}

std::uint32_t CTSSThermalControl::GetFanSpeedSetting()
{
    return UsesBoardFan() ? CI2CThermalControl::GetFanSpeedSetting() : m_fan.SpeedSetting();
}

bool CTSSThermalControl::SetFanSpeedSetting(std::uint32_t percent)
{
    if (UsesBoardFan()) {
        return CI2CThermalControl::SetFanSpeedSetting(percent);
    }
    m_fan.SetSpeedSetting(percent);
    return true;
}

void CTSSThermalControl::TempMinMaxControl()
{
    m_fan.RestartCapture();
}

double CTSSThermalControl::GetTempMax()
{
    return m_fan.CapturedHighest();
}

double CTSSThermalControl::GetTempMin()
{
    return m_fan.CapturedLowest();
}

bool CTSSThermalControl::GetSensorLocation(std::uint32_t sensor, double* x, double* y)
{
    const auto found = m_sensorLocations.find(sensor);
    if (found == m_sensorLocations.end()) {
        *x = *y = 0;
        return false;
    }
    std::tie(*x, *y) = found->second;
    return true;
}
