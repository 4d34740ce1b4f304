#pragma once

#include <cstdint>
#include <map>

#include "pravik/platform/sim/i2c/emc2103_fan_controller.h"

namespace pravik::sim {

// An EMC2103 as a board's thermal sensor: the fan controller with the temperature of its
// external diode, a signed whole-degree byte at 0x02 and eighths of a degree in bits 7:5 of
// 0x03 ("temperature", 45.0, degrees Celsius), and fan configuration 2 (0x43) as a plain byte.
// "unstuck_writes" ({register: n}) drops the first n writes of a register, as a chip whose
// write did not take. Machine files name it "emc2103_thermal".
class Emc2103ThermalSensor : public Emc2103FanController {
public:
    static constexpr std::uint8_t kTemperature = 0x02;
    static constexpr std::uint8_t kTemperatureFraction = 0x03;
    static constexpr std::uint8_t kFanConfiguration2 = 0x43;

    explicit Emc2103ThermalSensor(const ChipSetup& setup);

    double Temperature() const { return m_temperature; }
    void SetTemperature(double celsius) { m_temperature = celsius; }
    // Drops the next count writes of the register.
    void DropWrites(std::uint8_t reg, std::uint32_t count) { m_droppedWrites[reg] = count; }

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;
    void WriteRegister(std::uint8_t index, std::uint8_t value) override;

private:
    std::int32_t TemperatureEighths() const;

    double m_temperature;
    std::map<std::uint8_t, std::uint32_t> m_droppedWrites;
};

}  // namespace pravik::sim
