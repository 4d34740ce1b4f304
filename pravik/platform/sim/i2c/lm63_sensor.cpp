/*
 * Computes the temperature, tachometer and id registers at each read, from the two quantities or
 * constants, and leaves the rest to the base chip's bytes. Bus writes to the computed registers
 * are stored but do not change what the bus reads there.
 */
#include "pravik/platform/sim/i2c/lm63_sensor.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Lm63Sensor> kRegistration("lm63");

constexpr std::uint8_t kManufacturerId = 0x01;
constexpr std::uint8_t kSteppingId = 0x41;
constexpr std::uint8_t kDefaultPwmFrequency = 0x17;
constexpr std::uint32_t kTachCountsPerMinute = 5400000;
constexpr std::uint16_t kStoppedCount = 0xFFFF;

}  // namespace

Lm63Sensor::Lm63Sensor(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "temperature", "fan_rpm"},
                          {{kPwmFrequency, kDefaultPwmFrequency}}),
      m_temperature(RealOr(setup.description, "temperature", setup.where, 45.0)),
      m_fanRpm(static_cast<std::uint32_t>(RealOr(setup.description, "fan_rpm", setup.where, 0.0)))
{
}

std::uint16_t Lm63Sensor::TachCountOf(std::uint32_t rpm)
{
    if (rpm == 0) {
        return kStoppedCount;
    }
    // Limited before the cast to 16 bits, which would wrap: 82 rpm gives 65853 and reads 0xFFFC,
    // still distinct from a stopped fan.
    const std::uint32_t count = std::min<std::uint32_t>(kTachCountsPerMinute / rpm, 0xFFFC);
    return static_cast<std::uint16_t>(count & 0xFFFC);
}

std::int32_t Lm63Sensor::TemperatureEighths() const
{
    // Rounding down lets the fraction add to the whole degrees below zero too: -0.5 is -4 eighths,
    // read as 0xFF (-1) and 0x80 (+0.5).
    const double eighths = std::floor(std::clamp(m_temperature, -128.0, 127.875) * 8.0);
    return static_cast<std::int32_t>(eighths);
}

std::uint8_t Lm63Sensor::ReadRegister(std::uint8_t index)
{
    switch (index) {
        case kRemoteTemperature:
            return static_cast<std::uint8_t>(TemperatureEighths() >> 3);
        case kRemoteTemperatureFraction:
            return static_cast<std::uint8_t>((TemperatureEighths() & 7) << 5);
        case kTachCountLow:
            return static_cast<std::uint8_t>(TachCountOf(m_fanRpm));
        case kTachCountHigh:
            return static_cast<std::uint8_t>(TachCountOf(m_fanRpm) >> 8);
        case kManufacturerIdRegister:
            return kManufacturerId;
        case kStepping:
            return kSteppingId;
        default:
            return RegisterPointerChip::ReadRegister(index);
    }
}

}  // namespace pravik::sim
