/*
 * Holds the currents in amperes and encodes them at each read with the sense factor and gain then
 * in the registers. A driver that rewrites those registers sees the scale change on its next read;
 * bytes written to the current registers are stored but never read back over the bus.
 */
#include "pravik/platform/sim/i2c/telemetry_regulator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<TelemetryRegulator> kRegistration("telemetry_regulator");

constexpr std::array<double, 8> kSenseFactors = {24, 36, 32, 28, 26, 38, 34, 30};
constexpr double kCodesPerFullSense = 124.0;
constexpr double kLargestCode = 127.0;

std::uint8_t DeviceIdOf(const ChipSetup& setup)
{
    return static_cast<std::uint8_t>(
        NumberOr(setup.description, "device_id", setup.where, 0xFF, 8));
}

}  // namespace

TelemetryRegulator::TelemetryRegulator(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "device_id", "amps", "amps_2"},
                          {{kGain, 0x01}, {kDeviceIdRegister, DeviceIdOf(setup)}}),
      m_amps(RealOr(setup.description, "amps", setup.where, 0.0)),
      m_secondAmps(RealOr(setup.description, "amps_2", setup.where, 0.0))
{
}

double TelemetryRegulator::SenseFactor() const
{
    // Bit 0 of 0x05 is worth 4: with it set and 0x80 in 0x04 the index is 4 + 2 = 6, factor 34.
    return kSenseFactors[(Register(kSenseSelectHigh) & 1u) * 4 + (Register(kSenseSelectLow) >> 6)];
}

std::uint8_t TelemetryRegulator::Encoded(double amps) const
{
    const double perCode = SenseFactor() * Register(kGain) / kCodesPerFullSense;
    // A gain of 0 must return before the division.
    if (perCode == 0.0) {
        return 0;
    }
    // With factor 24 and gain 1, 10 A is 51.67 codes and reads 51; a negative current reads 0.
    return static_cast<std::uint8_t>(
        std::clamp(std::floor(amps / perCode + 1e-9), 0.0, kLargestCode));
}

std::uint8_t TelemetryRegulator::ReadRegister(std::uint8_t index)
{
    switch (index) {
    case kCurrent:
        return Encoded(m_amps);
    case kSecondCurrent:
        return Encoded(m_secondAmps);
    default:
        return RegisterPointerChip::ReadRegister(index);
    }
}

}  // namespace pravik::sim
