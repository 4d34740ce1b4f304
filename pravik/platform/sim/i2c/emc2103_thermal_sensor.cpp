/*
 * Adds a temperature reading and droppable register writes to the simulated fan controller. Reads
 * of the two temperature registers are computed from the current temperature and other reads go to
 * the base class; writes pass through a per-register countdown before they reach it.
 */
#include "pravik/platform/sim/i2c/emc2103_thermal_sensor.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Emc2103ThermalSensor> kRegistration("emc2103_thermal");

constexpr const char* kTemperatureOption = "temperature";
constexpr const char* kUnstuckWritesOption = "unstuck_writes";

// The entry as the fan controller takes it: without the options of the sensor.
nlohmann::json FanControllerPart(const nlohmann::json& description)
{
    // Works on a copy, because the sensor's constructor still reads both options from the original
    // entry. The fan controller's list of accepted keys does not contain them.
    nlohmann::json part = description;
    if (part.is_object()) {
        part.erase(kTemperatureOption);
        part.erase(kUnstuckWritesOption);
    }
    return part;
}

}  // namespace

Emc2103ThermalSensor::Emc2103ThermalSensor(const ChipSetup& setup)
    : Emc2103FanController(
          ChipSetup{setup.machine, FanControllerPart(setup.description), setup.where}),
      m_temperature(RealOr(setup.description, kTemperatureOption, setup.where, 45.0))
{
    const std::string where = setup.where + "." + kUnstuckWritesOption;
    for (const auto& [key, count] :
         ObjectOr(setup.description, kUnstuckWritesOption, setup.where).items()) {
        // JSON object keys are strings, so the register number is wrapped as a JSON value to be
        // parsed like other numbers.
        const auto reg = static_cast<std::uint8_t>(NumberAt(nlohmann::json(key), where, 0xFF));
        m_droppedWrites[reg] =
            static_cast<std::uint32_t>(NumberAt(count, where + "." + key, 0xFFFF));
    }
}

std::int32_t Emc2103ThermalSensor::TemperatureEighths() const
{
    // The clamp keeps the whole degrees within a signed byte. Rounding down makes the fraction
    // count upwards from the whole part, also below zero: -0.5 gives -4 eighths, read as 0xFF (-1)
    // and 0x80 (+0.5).
    return static_cast<std::int32_t>(std::floor(std::clamp(m_temperature, -128.0, 127.875) * 8.0));
}

std::uint8_t Emc2103ThermalSensor::ReadRegister(std::uint8_t index)
{
    switch (index) {
    case kTemperature:
        return static_cast<std::uint8_t>(TemperatureEighths() >> 3);
    case kTemperatureFraction:
        return static_cast<std::uint8_t>((TemperatureEighths() & 7) << 5);
    default:
        return Emc2103FanController::ReadRegister(index);
    }
}

void Emc2103ThermalSensor::WriteRegister(std::uint8_t index, std::uint8_t value)
{
    const auto dropped = m_droppedWrites.find(index);
    // The write is lost silently and the register keeps its old value. An entry that has reached 0
    // stays in the map and lets writes through.
    if (dropped != m_droppedWrites.end() && dropped->second > 0) {
        --dropped->second;
        return;
    }
    Emc2103FanController::WriteRegister(index, value);
}

}  // namespace pravik::sim
