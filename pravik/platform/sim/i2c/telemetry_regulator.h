#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// A digital regulator with current telemetry, as the boards' current monitors find it by the
// device id at 0x1A ("device_id", default 8). It holds its output current in amperes ("amps",
// and "amps_2" for the second channel): 0x1E and 0x1F read it in bits 6:0 as
// amps * 124 / (T * gain), rounded down and at most 127, where T is the sense factor that
// bit 0 of 0x05 and bits 7:6 of 0x04 select ({24, 36, 32, 28, 26, 38, 34, 30}) and the gain
// is register 0x0E (0x01 at power-on); a gain of 0 reads 0. The phase registers (0x11-0x18)
// and all others are plain bytes. Machine files name it "telemetry_regulator".
class TelemetryRegulator : public RegisterPointerChip {
public:
    static constexpr std::uint8_t kSenseSelectLow = 0x04;
    static constexpr std::uint8_t kSenseSelectHigh = 0x05;
    static constexpr std::uint8_t kGain = 0x0E;
    static constexpr std::uint8_t kDeviceIdRegister = 0x1A;
    static constexpr std::uint8_t kCurrent = 0x1E;
    static constexpr std::uint8_t kSecondCurrent = 0x1F;

    explicit TelemetryRegulator(const ChipSetup& setup);

    double Amps() const { return m_amps; }
    void SetAmps(double amps) { m_amps = amps; }
    void SetSecondAmps(double amps) { m_secondAmps = amps; }
    // The sense factor of the select registers.
    double SenseFactor() const;

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;

private:
    std::uint8_t Encoded(double amps) const;

    double m_amps;
    double m_secondAmps;
};

}  // namespace pravik::sim
