#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// A uP6266 voltage regulator: chip id 0x12 at register 0xD0. Its control register 0xD3 picks
// the register its output takes its code from: the SVI register 0xD2 with bit 7, else with
// bit 6 the preset 0xD4 to 0xD7 of bits 1:0, else the initial value 0x8B. Codes are 0.6 V and
// 5 mV per code (a voltage between two codes is the lower code). The output voltage is the
// chip's quantity, encoded in the register in force: "volts" in the machine file (1.0 by
// default) goes there. Machine files name it "up6266".
class Up6266Regulator : public RegisterPointerChip {
public:
    static constexpr std::uint8_t kChipIdRegister = 0xD0;
    static constexpr std::uint8_t kChipId = 0x12;
    static constexpr std::uint8_t kSviRegister = 0xD2;
    static constexpr std::uint8_t kControlRegister = 0xD3;
    static constexpr std::uint8_t kInitialRegister = 0x8B;

    explicit Up6266Regulator(const ChipSetup& setup);

    double Volts() const;
    void SetVolts(double volts);

    static std::uint8_t CodeOf(double volts);
    static double VoltsOf(std::uint8_t code);

private:
    std::uint8_t RegisterInForce() const;
};

}  // namespace pravik::sim
