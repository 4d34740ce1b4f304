/*
 * The output voltage is kept in the register bytes alone: Volts() decodes, and SetVolts() encodes,
 * whichever register the control register picks at that moment. A changed control byte or code
 * therefore moves the voltage with no further code here.
 */
#include "pravik/platform/sim/i2c/up6266_regulator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Up6266Regulator> kRegistration("up6266");

constexpr std::uint8_t kSviSelect = 0x80;
constexpr std::uint8_t kPresetSelect = 0x40;
constexpr std::uint8_t kPresetNumber = 0x03;
constexpr std::uint8_t kFirstPresetRegister = 0xD4;
constexpr double kBaseVolts = 0.6;
constexpr double kVoltsPerCode = 0.005;
// Counted in codes, not volts: a quotient rounded to just under 80 still floors to 80, not 79.
constexpr double kMargin = 1e-6;

}  // namespace

Up6266Regulator::Up6266Regulator(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "volts"})
{
    SetRegister(kChipIdRegister, kChipId);
    SetVolts(RealOr(setup.description, "volts", setup.where, 1.0));
}

// 1.0 V gives 0.4 / 0.005 = code 80. Voltages below 0.6 V clamp to code 0, those above 1.875 V to
// 255.
std::uint8_t Up6266Regulator::CodeOf(double volts)
{
    return static_cast<std::uint8_t>(
        std::clamp(std::floor((volts - kBaseVolts) / kVoltsPerCode + kMargin), 0.0, 255.0));
}

double Up6266Regulator::VoltsOf(std::uint8_t code)
{
    return code * kVoltsPerCode + kBaseVolts;
}

std::uint8_t Up6266Regulator::RegisterInForce() const
{
    const std::uint8_t control = Register(kControlRegister);
    // Tested first, so bit 7 wins when bit 6 is set too.
    if ((control & kSviSelect) != 0) {
        return kSviRegister;
    }
    if ((control & kPresetSelect) != 0) {
        return static_cast<std::uint8_t>(kFirstPresetRegister + (control & kPresetNumber));
    }
    return kInitialRegister;
}

double Up6266Regulator::Volts() const
{
    return VoltsOf(Register(RegisterInForce()));
}

void Up6266Regulator::SetVolts(double volts)
{
    SetRegister(RegisterInForce(), CodeOf(volts));
}

}  // namespace pravik::sim
