#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// A CHL8225 multi-phase voltage regulator as the board drivers reach it over I2C: manufacturer
// id 0x03 at register 0x8C, and its output voltage as the VID code of register 0xD1, volts =
// (code - 1) * 0.00625 + 0.3125 (code 1 is 0.3125 V, code 255 1.9 V; a voltage between two
// codes reads as the lower one). A VID written to 0xD1 drives the output while the override
// bit (bit 6) of register 0xD0 is set; setting the bit applies the VID written last. The
// output voltage is the chip's quantity, "volts" in the machine file (1.0 by default); the
// other registers are plain bytes. Machine files name it "chl8225".
class Chl8225Regulator : public RegisterPointerChip {
public:
    static constexpr std::uint8_t kManufacturerIdRegister = 0x8C;
    static constexpr std::uint8_t kManufacturerId = 0x03;
    static constexpr std::uint8_t kOverrideRegister = 0xD0;
    static constexpr std::uint8_t kOverrideBit = 0x40;
    static constexpr std::uint8_t kVidRegister = 0xD1;

    explicit Chl8225Regulator(const ChipSetup& setup);

    double Volts() const { return m_volts; }
    void SetVolts(double volts) { m_volts = volts; }

    static std::uint8_t CodeOf(double volts);
    static double VoltsOf(std::uint8_t code);

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;
    void WriteRegister(std::uint8_t index, std::uint8_t value) override;

private:
    bool Overridden() const { return (Register(kOverrideRegister) & kOverrideBit) != 0; }

    double m_volts;
};

}  // namespace pravik::sim
