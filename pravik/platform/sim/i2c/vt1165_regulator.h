#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// A VT1165 voltage regulator: device id 0x0A at register 0x1A. Its ADC setting (registers 2 to
// 6) carries its straps: the VID type in bits 3:0 of register 4 and bit 7 of register 3 (type
// 3, SVID mode, with "mode": "svid", the default; type 2, DAC mode, with "mode": "dac") and
// the board's DAC offset index in bits 1:0 of register 3 and 7:5 of register 2
// ("dac_offset_index", 0 to 31, 7 by default). The GPU's VID pins ("vid", 0 to 3, 0 by
// default) read in bits 1:0 and 5:4 of register 0x1C.
//
// With the reference override (bit 0 of register 0x19, "override", true by default) the output
// takes the code of SVID register 0x15 + vid (SVID mode) or of the DAC register 0x18 (DAC
// mode); codes are 0.45 V and 12.5 mV per code in bits 6:0, and a DAC code's bit 7 adds 0.45
// V. Without the override the output is 1.0 V and 50 mV per VID. The DAC register and the
// override take writes only after 0x55 was written to register 0x1D. The output voltage is the
// chip's quantity, encoded in the register in force: "volts" in the machine file (1.0 by
// default) goes there. Machine files name it "vt1165".
class Vt1165Regulator : public RegisterPointerChip {
public:
    static constexpr std::uint8_t kDeviceIdRegister = 0x1A;
    static constexpr std::uint8_t kDeviceId = 0x0A;
    static constexpr std::uint8_t kFirstSvidRegister = 0x15;
    static constexpr std::uint8_t kDacRegister = 0x18;
    static constexpr std::uint8_t kOverrideRegister = 0x19;
    static constexpr std::uint8_t kVidRegister = 0x1C;
    static constexpr std::uint8_t kUnlockRegister = 0x1D;

    explicit Vt1165Regulator(const ChipSetup& setup);

    double Volts() const;
    void SetVolts(double volts);
    bool DacMode() const { return m_dacMode; }

protected:
    void WriteRegister(std::uint8_t index, std::uint8_t value) override;

private:
    bool Overridden() const;
    std::uint8_t RegisterInForce() const;

    bool m_dacMode;
    std::uint8_t m_vid;
    bool m_unlocked = false;
};

}  // namespace pravik::sim
