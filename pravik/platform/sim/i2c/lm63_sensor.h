#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// An LM63 remote-diode temperature sensor with fan control, as the LM64 and LM96163 are to the
// drivers: the remote temperature as a signed whole-degree byte at 0x01 and eighths of a degree
// in bits 7:5 of 0x10, the fan's tachometer count (90 kHz clock, two pulses a revolution:
// count = 5400000 / rpm, bits 1:0 zero; 0xFFFF stopped) low byte at 0x46 and high at 0x47,
// manufacturer id 0x01 at 0xFE and stepping 0x41 at 0xFF. The PWM frequency register 0x4D
// starts at 0x17 (the datasheet's default); the PWM value (0x4C), configuration (0x4A), limits
// and masks are plain bytes. The temperature (degrees Celsius) and the fan's speed (rpm) are
// the chip's quantities, "temperature" (45.0) and "fan_rpm" (0) in the machine file. Machine
// files name it "lm63".
class Lm63Sensor : public RegisterPointerChip {
public:
    static constexpr std::uint8_t kRemoteTemperature = 0x01;
    static constexpr std::uint8_t kRemoteTemperatureFraction = 0x10;
    static constexpr std::uint8_t kTachCountLow = 0x46;
    static constexpr std::uint8_t kTachCountHigh = 0x47;
    static constexpr std::uint8_t kPwmConfiguration = 0x4A;
    static constexpr std::uint8_t kPwmValue = 0x4C;
    static constexpr std::uint8_t kPwmFrequency = 0x4D;
    static constexpr std::uint8_t kManufacturerIdRegister = 0xFE;
    static constexpr std::uint8_t kStepping = 0xFF;

    explicit Lm63Sensor(const ChipSetup& setup);

    double Temperature() const { return m_temperature; }
    void SetTemperature(double celsius) { m_temperature = celsius; }
    std::uint32_t FanRpm() const { return m_fanRpm; }
    void SetFanRpm(std::uint32_t rpm) { m_fanRpm = rpm; }

    // The tachometer count of a speed.
    static std::uint16_t TachCountOf(std::uint32_t rpm);

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;

private:
    // Eighths of a degree, as the two temperature registers hold them.
    std::int32_t TemperatureEighths() const;

    double m_temperature;
    std::uint32_t m_fanRpm;
};

}  // namespace pravik::sim
