#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/vid_override_regulator.h"

namespace pravik::sim {

// A CHL8214 multi-phase voltage regulator: device id 0x43 at register 0x92, manufacturer id
// 0x16 at register 0x8C, its output voltage as telemetry in register 0x8D in 1/128 V (rounded
// down, at most 255). A VID code (as the CHL8225's) written to register 0x62 drives the output
// while VID control (bit 1 of register 0x60) is enabled; enabling it applies the VID written
// last. "volts" in the machine file (1.0 by default). Machine files name it "chl8214".
class Chl8214Regulator : public VidOverrideRegulator {
public:
    static constexpr std::uint8_t kDeviceIdRegister = 0x92;
    static constexpr std::uint8_t kDeviceId = 0x43;
    static constexpr std::uint8_t kManufacturerIdRegister = 0x8C;
    static constexpr std::uint8_t kManufacturerId = 0x16;
    static constexpr std::uint8_t kControlRegister = 0x60;
    static constexpr std::uint8_t kVidControlBit = 0x02;
    static constexpr std::uint8_t kVidRegister = 0x62;
    static constexpr std::uint8_t kOutputRegister = 0x8D;

    explicit Chl8214Regulator(const ChipSetup& setup);

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;
};

}  // namespace pravik::sim
