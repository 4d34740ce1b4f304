#pragma once

#include <cstdint>
#include <map>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// The regulator of the older boards whose outputs are set by offset registers: register 0x00
// reads 0xFF, and each output's register holds a sign-and-magnitude step count from its
// nominal voltage (n steps up is n, n steps down 0x80 | n, at most 127). Machine files name it
// "step_offset_regulator", with "outputs": {register: {"nominal": volts, "step": volts,
// "volts": volts}} (by default one output at register 0xF8, nominal 1.0 V, steps of 10 mV, at
// its nominal voltage). A voltage reads as the nearest step.
class StepOffsetRegulator : public RegisterPointerChip {
public:
    static constexpr std::uint8_t kIdentityRegister = 0x00;
    static constexpr std::uint8_t kIdentity = 0xFF;

    explicit StepOffsetRegulator(const ChipSetup& setup);

    // The voltage of the output at its register.
    double Volts(std::uint8_t reg) const;
    void SetVolts(std::uint8_t reg, double volts);

private:
    struct Output {
        double nominal;
        double step;
    };
    const Output& OutputAt(std::uint8_t reg) const;

    std::map<std::uint8_t, Output> m_outputs;
};

}  // namespace pravik::sim
