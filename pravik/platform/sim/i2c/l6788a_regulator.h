#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// An L6788A voltage regulator: manufacturer id 0x53 at register 0xD0. Its output takes the
// code of the override register 0xD3 (bits 5:0) while bit 7 there is set, else that of the
// preset register 0xD4 to 0xD7 that the GPU's VID pins select ("vid" in the machine file, 0 to
// 3, 0 by default). Code c is 1.35 V less 12.5 mV per code, 2.5 mV more where its low three
// bits are all set (codes 0 to 62; a voltage between two codes is the lower code, one below
// 0.575 V code 62, one above 1.35 V code 0). The output voltage is the chip's quantity,
// encoded in the register in force: "volts" in the machine file (1.0 by default) goes there.
// Machine files name it "l6788a".
class L6788aRegulator : public RegisterPointerChip {
public:
    static constexpr std::uint8_t kManufacturerIdRegister = 0xD0;
    static constexpr std::uint8_t kManufacturerId = 0x53;
    static constexpr std::uint8_t kOverrideRegister = 0xD3;
    static constexpr std::uint8_t kOverrideOn = 0x80;
    static constexpr std::uint8_t kFirstPresetRegister = 0xD4;

    explicit L6788aRegulator(const ChipSetup& setup);

    double Volts() const;
    void SetVolts(double volts);
    // The VID the GPU's pins give the chip, 0 to 3.
    void SetVid(std::uint8_t vid) { m_vid = vid & 0x03; }

    static std::uint8_t CodeOf(double volts);
    static double VoltsOf(std::uint8_t code);

private:
    std::uint8_t RegisterInForce() const;

    std::uint8_t m_vid;
};

}  // namespace pravik::sim
