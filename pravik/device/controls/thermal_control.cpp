#include "pravik/device/controls/thermal_control.h"

#include <stdexcept>

double CThermalControl::GetThermalSensorReading(std::uint32_t /*sensorId*/)
{
    throw std::runtime_error("GetThermalSensorReading() not implemented");
}

double CThermalControl::GetThermalBAPMParameter(std::uint32_t /*entity*/,
                                                std::uint32_t /*parameter*/)
{
    throw std::runtime_error("GetThermalSensorReading() not implemented");
}

double CThermalControl::ConvertSMUReg(std::uint32_t /*value*/, std::uint32_t /*kind*/)
{
    throw std::runtime_error("ConvertSMUReg() not implemented");
}
