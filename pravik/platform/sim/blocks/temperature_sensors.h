#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// The temperature sensors of a GPU's thermal block. Each sensor holds a temperature in °C, which
// a test sets, and shows it in a register field as a two's-complement count of the block's unit
// (0.5 °C, say), less the calibration offset that another register's field holds as a signed
// number (the firmware's trim). A capture keeps the lowest and highest temperature of one sensor
// since it was last restarted, by a write of its restart bit, as counts of its own unit in two
// fields. The registers' other bits are plain; the fields are no storage.
class TemperatureSensors : public RegisterBlock {
public:
    struct Field {
        std::uint32_t offset;  // byte offset
        unsigned lowBit;
        unsigned bits;
    };

    struct Sensor {
        Field reading;
        std::optional<Field> calibration;
    };

    struct Capture {
        std::size_t sensor;
        std::uint32_t restart;  // byte offset
        std::uint32_t restartBit;
        Field highest;
        Field lowest;
        double unit;  // °C per count of the two fields
    };

    struct Layout {
        double unit;  // °C per count
        std::vector<Sensor> sensors;
        std::optional<Capture> capture;
    };

    TemperatureSensors(RegisterStore& store, Layout layout, double celsius);

    // Throws std::out_of_range for a sensor the layout does not have.
    void Set(std::size_t sensor, double celsius);
    // Every sensor.
    void SetAll(double celsius);
    double Temperature(std::size_t sensor) const { return m_celsius.at(sensor); }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;
    // The reading and capture fields, which show the temperatures.
    std::uint32_t HiddenBits(std::uint32_t offset) const override;

private:
    static std::int64_t Counts(double celsius, double unit);
    static std::uint32_t Put(std::uint32_t value, const Field& field, std::int64_t counts);
    std::int64_t Calibration(const Sensor& sensor) const;
    void Restart();

    RegisterStore& m_store;
    Layout m_layout;
    std::vector<double> m_celsius;
    double m_lowest = 0;
    double m_highest = 0;
};

}  // namespace pravik::sim
