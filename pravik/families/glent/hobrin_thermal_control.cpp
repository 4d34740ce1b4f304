/*
 * Serves a single temperature sensor, the GNB one, both as a plain reading and as a named info
 * item. Both paths take the temperature from GetRemoteTemperature.
 */
#include "pravik/families/glent/hobrin_thermal_control.h"

#include <ostream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

double CHobrinThermalControl::GetThermalSensorReading(std::uint32_t sensor)
{
    Debug() << "CHobrinThermalControl::GetThermalSensorReading, id = " << std::dec << sensor
            << std::endl;
    // Any other id throws instead of giving a dummy temperature, so callers should ask
    // QueryThermalSensor first.
    if (sensor != kGnbSensor) {
        throw std::runtime_error(
            "CHobrinThermalControl::GetThermalSensorReading() - thermal sensor id not recognized");
    }
    return GetRemoteTemperature();
}

bool CHobrinThermalControl::GetThermalInfo(std::uint16_t item, std::string& name,
                                           std::string& value)
{
    const std::uint32_t limits = m_pDevice->MMRegRead32(kGnbLimits);
    if (GetGnbLimitInfo(item, limits, name, value)) {
        return true;
    }
    // The limit items were handled above, so only the temperature item is left; any other number
    // returns false.
    if (item != 3) {
        return false;
    }
    name = "GLOBAL MAX TEMP.";
    value = Degrees(GetRemoteTemperature());
    return true;
}

std::uint32_t CHobrinThermalControl::ReadTCC(std::uint32_t /*offset*/)
{
    Error() << "CHobrinThermalControl::ReadTCC NOT SUPPORTED" << std::endl;
    return 0;
}

void CHobrinThermalControl::WriteTCC(std::uint32_t /*offset*/, std::uint32_t /*data*/)
{
    Error() << "CHobrinThermalControl::WriteTCC NOT SUPPORTED" << std::endl;
}
