#pragma once

#include <array>
#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// A CHL8228 two-output voltage regulator: manufacturer id 0x0E at register 0x8C. Output 1
// takes the VID code written last to any of registers 0xC6 to 0xC9, output 2 that of 0xCA to
// 0xCD (codes as the CHL8225's); registers 0x40 and 0x41 read the outputs' codes, which the
// chip marks valid with bit 0 of register 0xCE, and 0x5C/0x5B and 0x5E/0x5D (high, low) their
// LINEAR11 telemetry. The outputs' voltages are the chip's quantities, "volts" and "volts_2"
// in the machine file (1.0 by default); "vid_valid" (true by default) is bit 0 of 0xCE.
// Machine files name it "chl8228".
class Chl8228Regulator : public RegisterPointerChip {
public:
    static constexpr std::uint8_t kManufacturerIdRegister = 0x8C;
    static constexpr std::uint8_t kManufacturerId = 0x0E;
    static constexpr std::uint8_t kVidValidRegister = 0xCE;

    explicit Chl8228Regulator(const ChipSetup& setup);

    // Output 1 or 2.
    double Volts(unsigned output) const { return m_volts.at(output - 1); }
    void SetVolts(unsigned output, double volts) { m_volts.at(output - 1) = volts; }

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;
    void WriteRegister(std::uint8_t index, std::uint8_t value) override;

private:
    std::array<double, 2> m_volts;
};

}  // namespace pravik::sim
