#include "pravik/families/shared/tss_thermal_control.h"

#include <tuple>

CTSSThermalControl::CTSSThermalControl(CGraphicsDevice* device, const TSSFanRegisters& fan,
                                       const char* className)
    : CI2CThermalControl(device), m_fan(device, fan, className)
{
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
