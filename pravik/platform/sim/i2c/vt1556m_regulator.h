#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// A VT1556M voltage regulator: device id 0x02 at register 0x1A. Its output is the setpoint
// offset of register 0x02 (bits 3:0, "setpoint" in the machine file, 7, no offset, by default;
// index 0 is +4.375 V, each index 0.625 V lower, 14 and 15 both -4.375 V) plus its nominal
// voltage, 0.25 V and 10 mV per code, 5 mV more with the half step: read from registers 0x1C
// (bit 7 the half step) and 0x1D (the code). Codes written to the DAC register 0x18 and the
// half step in bit 7 of register 0x20 set the nominal voltage once the DAC is overridden:
// 0x01 written to register 0x19 after 0x55 to register 0x1D (any other byte there locks it
// again). The output voltage is the chip's quantity, "volts" in the machine file (1.0 by
// default). Machine files name it "vt1556m".
class Vt1556mRegulator : public RegisterPointerChip {
public:
    static constexpr std::uint8_t kSetPointRegister = 0x02;
    static constexpr std::uint8_t kDacRegister = 0x18;
    static constexpr std::uint8_t kOverrideRegister = 0x19;
    static constexpr std::uint8_t kDeviceIdRegister = 0x1A;
    static constexpr std::uint8_t kDeviceId = 0x02;
    static constexpr std::uint8_t kNominalRegister = 0x1C;
    static constexpr std::uint8_t kUnlockRegister = 0x1D;
    static constexpr std::uint8_t kHalfStepRegister = 0x20;

    explicit Vt1556mRegulator(const ChipSetup& setup);

    double Volts() const { return m_volts; }
    void SetVolts(double volts) { m_volts = volts; }
    // The volts the setpoint index adds.
    static double SetPointVolts(std::uint8_t index);

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;
    void WriteRegister(std::uint8_t index, std::uint8_t value) override;

private:
    double Offset() const { return SetPointVolts(Register(kSetPointRegister) & 0x0F); }
    // The nominal voltage's {half step byte, code}.
    std::uint8_t NominalByte(std::uint8_t index) const;

    double m_volts;
    bool m_unlocked = false;
};

}  // namespace pravik::sim
