#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/chl82xx_codes.h"
#include "pravik/platform/sim/i2c/vid_override_regulator.h"

namespace pravik::sim {

// A CHL8225 multi-phase voltage regulator as the board drivers reach it over I2C: manufacturer
// id 0x03 at register 0x8C, and its output voltage as the VID code of register 0xD1 (a
// voltage between two codes reads as the lower one) and as LINEAR11 telemetry in registers
// 0x5C (high) and 0x5B (low). A VID written to 0xD1 drives the output while the override bit
// (bit 6) of register 0xD0 is set; setting the bit applies the VID written last. The output
// voltage is the chip's quantity, "volts" in the machine file (1.0 by default); the other
// registers are plain bytes. Machine files name it "chl8225".
class Chl8225Regulator : public VidOverrideRegulator {
public:
    static constexpr std::uint8_t kManufacturerIdRegister = 0x8C;
    static constexpr std::uint8_t kManufacturerId = 0x03;
    static constexpr std::uint8_t kOverrideRegister = 0xD0;
    static constexpr std::uint8_t kOverrideBit = 0x40;
    static constexpr std::uint8_t kVidRegister = 0xD1;
    static constexpr std::uint8_t kTelemetryHigh = 0x5C;
    static constexpr std::uint8_t kTelemetryLow = 0x5B;

    explicit Chl8225Regulator(const ChipSetup& setup);

    static std::uint8_t CodeOf(double volts) { return chl82xx::CodeOf(volts); }
    static double VoltsOf(std::uint8_t code) { return chl82xx::VoltsOf(code); }

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;
};

}  // namespace pravik::sim
