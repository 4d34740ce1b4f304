#include "pravik/platform/sim/i2c/chl8225_regulator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Chl8225Regulator> kRegistration("chl8225");

constexpr double kCodeOneVolts = 0.3125;
constexpr double kVoltsPerCode = 0.00625;

}  // namespace

Chl8225Regulator::Chl8225Regulator(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "volts"}),
      m_volts(RealOr(setup.description, "volts", setup.where, 1.0))
{
    SetRegister(kManufacturerIdRegister, kManufacturerId);
}

std::uint8_t Chl8225Regulator::CodeOf(double volts)
{
    // A small margin keeps voltages computed from a code on that code.
    const double code = std::floor((volts - kCodeOneVolts) / kVoltsPerCode + 1.0 + 1e-6);
    return static_cast<std::uint8_t>(std::clamp(code, 0.0, 255.0));
}

double Chl8225Regulator::VoltsOf(std::uint8_t code)
{
    return (code - 1) * kVoltsPerCode + kCodeOneVolts;
}

std::uint8_t Chl8225Regulator::ReadRegister(std::uint8_t index)
{
    return index == kVidRegister ? CodeOf(m_volts) : RegisterPointerChip::ReadRegister(index);
}

void Chl8225Regulator::WriteRegister(std::uint8_t index, std::uint8_t value)
{
    RegisterPointerChip::WriteRegister(index, value);
    if ((index == kVidRegister || index == kOverrideRegister) && Overridden()) {
        m_volts = VoltsOf(Register(kVidRegister));
    }
}

}  // namespace pravik::sim
