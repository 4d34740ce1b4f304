#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// An EMC2103 fan controller as the fan drivers use it: the fan setting (drive, 0x40), fan
// configuration 1 (0x42: bit 7 RPM control, bits 6:5 range code r, bits 4:3 edges code e;
// 0x2B at power-on), the tachometer target (0x4C low, 0x4D high) and the LUT configuration
// (0x50) as plain bytes, and the tachometer reading of the fan's speed: a 13-bit count
// ((e + 1) << r) * 3932160 / (2 * rpm), high eight bits at 0x4E and low five in bits 7:3 of
// 0x4F; 0x1FFF when the fan stands. Product id 0x24 at 0xFD, manufacturer 0x5D at 0xFE. The
// fan's speed (rpm) is the chip's quantity, "fan_rpm" (0) in the machine file. Machine files
// name it "emc2103".
class Emc2103FanController : public RegisterPointerChip {
public:
    static constexpr std::uint8_t kFanSetting = 0x40;
    static constexpr std::uint8_t kFanConfiguration1 = 0x42;
    static constexpr std::uint8_t kTachTargetLow = 0x4C;
    static constexpr std::uint8_t kTachTargetHigh = 0x4D;
    static constexpr std::uint8_t kTachReadingHigh = 0x4E;
    static constexpr std::uint8_t kTachReadingLow = 0x4F;
    static constexpr std::uint8_t kLutConfiguration = 0x50;
    static constexpr std::uint8_t kProductIdRegister = 0xFD;
    static constexpr std::uint8_t kManufacturerIdRegister = 0xFE;

    explicit Emc2103FanController(const ChipSetup& setup);

    std::uint32_t FanRpm() const { return m_fanRpm; }
    void SetFanRpm(std::uint32_t rpm) { m_fanRpm = rpm; }

    // The tachometer count of a speed under the configuration's range and edges.
    static std::uint16_t TachCountOf(std::uint32_t rpm, std::uint8_t configuration);

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;

private:
    std::uint32_t m_fanRpm;
};

}  // namespace pravik::sim
