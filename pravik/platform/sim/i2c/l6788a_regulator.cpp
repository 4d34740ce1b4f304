/*
 * Keeps no voltage of its own: the output is decoded on demand from the register in force, and
 * SetVolts encodes into that same register. A bus write to it, a change of the override bit or new
 * VID pins therefore change what Volts returns.
 */
#include "pravik/platform/sim/i2c/l6788a_regulator.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<L6788aRegulator> kRegistration("l6788a");

constexpr std::uint8_t kCodeBits = 0x3F;
constexpr std::uint8_t kLastCode = 62;
constexpr double kMargin = 1e-6;

}  // namespace

L6788aRegulator::L6788aRegulator(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "volts", "vid"}),
      m_vid(static_cast<std::uint8_t>(NumberOr(setup.description, "vid", setup.where, 3, 0)))
{
    // The base has loaded the registers and m_vid is set by now; SetVolts needs both to find the
    // register in force.
    SetRegister(kManufacturerIdRegister, kManufacturerId);
    SetVolts(RealOr(setup.description, "volts", setup.where, 1.0));
}

double L6788aRegulator::VoltsOf(std::uint8_t code)
{
    // Whole tenths of a millivolt keep the sum exact: code 7 is 13500 - 875 + 25 = 12650, or 1.265
    // V.
    const int tenths = 13500 - 125 * code + ((code & 0x07) == 0x07 ? 25 : 0);
    return tenths / 10000.0;
}

// Codes fall with the voltage: the first code whose voltage is not above the request.
std::uint8_t L6788aRegulator::CodeOf(double volts)
{
    for (std::uint8_t code = 0; code < kLastCode; ++code) {
        if (VoltsOf(code) <= volts + kMargin) {
            return code;
        }
    }
    return kLastCode;
}

std::uint8_t L6788aRegulator::RegisterInForce() const
{
    return (Register(kOverrideRegister) & kOverrideOn) != 0
               ? kOverrideRegister
               : static_cast<std::uint8_t>(kFirstPresetRegister + m_vid);
}

double L6788aRegulator::Volts() const
{
    return VoltsOf(Register(RegisterInForce()) & kCodeBits);
}

void L6788aRegulator::SetVolts(double volts)
{
    const std::uint8_t reg = RegisterInForce();
    // Bits 7:6 are kept, so storing a code cannot switch the override.
    SetRegister(reg, static_cast<std::uint8_t>((Register(reg) & ~kCodeBits) | CodeOf(volts)));
}

}  // namespace pravik::sim
