#pragma once

#include <array>
#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// An ADT7473 thermal monitor and fan controller in its extended temperature range (offset
// 64): the two remote diodes' readings as whole degrees + 64 at 0x25 and 0x27 with their
// quarter degrees in bits 3:2 (remote 1) and 7:6 (remote 2) of the extended-resolution
// register 0x77, and the tachometers of four fans (90 kHz clock: count = 5400000 / rpm, 0xFFFF
// when the fan stands), low byte at 0x28 + 2n and high at 0x29 + 2n. Device id 0x73 at 0x3D,
// manufacturer 0x41 at 0x3E. The PWM duties (0x30 + n), configurations, limits and masks are
// plain bytes. The temperatures (degrees Celsius) and the fans' speeds are the chip's
// quantities, "remote1_temperature" and "remote2_temperature" (45.0) and "fan_rpm" (a list of
// up to four, 0) in the machine file. Machine files name it "adt7473".
class Adt7473Monitor : public RegisterPointerChip {
public:
    static constexpr std::size_t kFanCount = 4;
    static constexpr std::uint8_t kRemote1Temperature = 0x25;
    static constexpr std::uint8_t kRemote2Temperature = 0x27;
    static constexpr std::uint8_t kFirstTachLow = 0x28;
    static constexpr std::uint8_t kFirstFanPwm = 0x30;
    static constexpr std::uint8_t kDeviceIdRegister = 0x3D;
    static constexpr std::uint8_t kManufacturerIdRegister = 0x3E;
    static constexpr std::uint8_t kExtendedResolution = 0x77;

    explicit Adt7473Monitor(const ChipSetup& setup);

    // Remote diode 1 or 2.
    double Temperature(unsigned remote) const { return m_temperatures.at(remote - 1); }
    void SetTemperature(unsigned remote, double celsius) { m_temperatures.at(remote - 1) = celsius; }
    std::uint32_t FanRpm(std::size_t fan) const { return m_fanRpm.at(fan); }
    void SetFanRpm(std::size_t fan, std::uint32_t rpm) { m_fanRpm.at(fan) = rpm; }

    static std::uint16_t TachCountOf(std::uint32_t rpm);

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;

private:
    // Quarter degrees of a remote diode, within the range the offset format holds.
    std::int32_t Quarters(unsigned remote) const;
    std::uint8_t Reading(unsigned remote) const;
    std::uint8_t ExtendedResolution() const;

    std::array<double, 2> m_temperatures{};
    std::array<std::uint32_t, kFanCount> m_fanRpm{};
};

}  // namespace pravik::sim
