#pragma once

#include <array>
#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// An IR3564 two-output voltage regulator: device id 0x25 at register 0xCD. A VID is 1.55 V
// less 6.25 mV per step (VID 248 is 0 V); output 1 takes the VID written last to any of
// registers 0x43 to 0x46, output 2 that of register 0x47, and registers 0x9A and 0x9B read the
// outputs' VIDs (a voltage between two VIDs reads as the lower voltage). The outputs' voltages
// are the chip's quantities, "volts" and "volts_2" in the machine file (1.0 by default).
// Machine files name it "ir3564".
class Ir3564Regulator : public RegisterPointerChip {
public:
    static constexpr std::uint8_t kDeviceIdRegister = 0xCD;
    static constexpr std::uint8_t kDeviceId = 0x25;

    explicit Ir3564Regulator(const ChipSetup& setup);

    // Output 1 or 2.
    double Volts(unsigned output) const { return m_volts.at(output - 1); }
    void SetVolts(unsigned output, double volts) { m_volts.at(output - 1) = volts; }

    static std::uint8_t VidOf(double volts);
    static double VoltsOf(std::uint8_t vid);

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;
    void WriteRegister(std::uint8_t index, std::uint8_t value) override;

private:
    std::array<double, 2> m_volts;
};

}  // namespace pravik::sim
