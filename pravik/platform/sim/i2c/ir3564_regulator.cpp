/*
 * Keeps each output as a voltage in m_volts and converts to and from VIDs at the register hooks. A
 * bus write to a VID register updates the voltage, and a read of a readback register encodes the
 * present voltage afresh, so SetVolts shows on the next read.
 */
#include "pravik/platform/sim/i2c/ir3564_regulator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Ir3564Regulator> kRegistration("ir3564");

constexpr std::uint8_t kFirstVidRegister = 0x43;
constexpr std::uint8_t kLastVidRegister = 0x46;
constexpr std::uint8_t kSecondVidRegister = 0x47;
constexpr std::array<std::uint8_t, 2> kReadbackRegisters = {0x9A, 0x9B};
constexpr double kZeroVoltVid = 248.0;
constexpr double kVoltsPerVid = 0.00625;
constexpr double kMargin = 1e-6;

}  // namespace

Ir3564Regulator::Ir3564Regulator(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "volts", "volts_2"}),
      m_volts{RealOr(setup.description, "volts", setup.where, 1.0),
              RealOr(setup.description, "volts_2", setup.where, 1.0)}
{
    // Set after the base constructor has loaded the machine file's registers, so the id wins over
    // an entry for it there.
    SetRegister(kDeviceIdRegister, kDeviceId);
}

std::uint8_t Ir3564Regulator::VidOf(double volts)
{
    // The margin keeps a quotient that rounding left just under a whole step from losing it: 1.0 V
    // is 160 steps, VID 88.
    const double steps = std::floor(volts / kVoltsPerVid + kMargin);
    // Above 1.55 V the VID stays at 0.
    return static_cast<std::uint8_t>(std::clamp(kZeroVoltVid - steps, 0.0, 255.0));
}

double Ir3564Regulator::VoltsOf(std::uint8_t vid)
{
    return (kZeroVoltVid - vid) * kVoltsPerVid;
}

std::uint8_t Ir3564Regulator::ReadRegister(std::uint8_t index)
{
    for (std::size_t output = 0; output < kReadbackRegisters.size(); ++output) {
        if (index == kReadbackRegisters[output]) {
            return VidOf(m_volts[output]);
        }
    }
    return RegisterPointerChip::ReadRegister(index);
}

void Ir3564Regulator::WriteRegister(std::uint8_t index, std::uint8_t value)
{
    RegisterPointerChip::WriteRegister(index, value);
    if (index >= kFirstVidRegister && index <= kLastVidRegister) {
        m_volts[0] = VoltsOf(value);
    } else if (index == kSecondVidRegister) {
        m_volts[1] = VoltsOf(value);
    }
}

}  // namespace pravik::sim
