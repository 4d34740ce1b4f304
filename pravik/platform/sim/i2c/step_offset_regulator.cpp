/*
 * Translates between volts and the sign-and-magnitude byte in each output's register. m_outputs
 * holds the fixed nominal and step per register, while the present setting lives in the register
 * itself, so a bus write changes what Volts returns. Both conversions go through OutputAt, which
 * throws std::out_of_range for a register without an output.
 */
#include "pravik/platform/sim/i2c/step_offset_regulator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

const ChipRegistration<StepOffsetRegulator> kRegistration("step_offset_regulator");

constexpr std::uint8_t kDown = 0x80;
constexpr std::uint8_t kMagnitude = 0x7F;
constexpr std::uint8_t kDefaultRegister = 0xF8;

}  // namespace

StepOffsetRegulator::StepOffsetRegulator(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "outputs"})
{
    // Replaces whatever the machine file's registers put at 0x00.
    SetRegister(kIdentityRegister, kIdentity);
    const nlohmann::json& outputs = ObjectOr(setup.description, "outputs", setup.where);
    if (outputs.empty()) {
        m_outputs[kDefaultRegister] = {1.0, 0.01};
        SetVolts(kDefaultRegister, 1.0);
        return;
    }
    for (const auto& [key, description] : outputs.items()) {
        const std::string where = setup.where + ".outputs." + key;
        CheckObject(description, where, {"nominal", "step", "volts"});
        const auto reg = static_cast<std::uint8_t>(NumberAt(key, where, 0xFF));
        const double nominal = RealOr(description, "nominal", where, 1.0);
        const double step = RealOr(description, "step", where, 0.01);
        // SetVolts divides by the step, so zero is refused; the negated test refuses NaN as well.
        // An output at register 0 would overwrite the identity byte.
        if (reg == kIdentityRegister || !(step > 0)) {
            throw MachineError(where + ": an output needs a register other than 0 and a step");
        }
        // Must come before SetVolts, which looks the output up. The voltage then replaces any
        // start byte given for this register.
        m_outputs[reg] = {nominal, step};
        SetVolts(reg, RealOr(description, "volts", where, nominal));
    }
}

const StepOffsetRegulator::Output& StepOffsetRegulator::OutputAt(std::uint8_t reg) const
{
    const auto found = m_outputs.find(reg);
    if (found == m_outputs.end()) {
        throw std::out_of_range("no output at that register");
    }
    return found->second;
}

double StepOffsetRegulator::Volts(std::uint8_t reg) const
{
    const Output& output = OutputAt(reg);
    const std::uint8_t code = Register(reg);
    // With nominal 1.0 V and 10 mV steps, 0x83 is -3 steps, or 0.97 V; 0x80 is zero steps.
    const int steps = (code & kDown) != 0 ? -(code & kMagnitude) : code;
    return output.nominal + steps * output.step;
}

void StepOffsetRegulator::SetVolts(std::uint8_t reg, double volts)
{
    const Output& output = OutputAt(reg);
    // The limit keeps the magnitude out of the sign bit: 3.0 V on that output would be 200 steps
    // and is stored as 127, 2.27 V.
    const double steps = std::clamp(std::round((volts - output.nominal) / output.step),
                                    -double{kMagnitude}, double{kMagnitude});
    const auto magnitude = static_cast<std::uint8_t>(std::fabs(steps));
    // A small drop that rounds to -0.0 is not below zero, so it is stored as 0x00 and not 0x80.
    SetRegister(reg, steps < 0 ? static_cast<std::uint8_t>(kDown | magnitude) : magnitude);
}

}  // namespace pravik::sim
