/*
 * Shows temperatures as register fields that are worked out on each read and laid over the stored
 * bits. Set changes a sensor's temperature and, for the captured sensor, widens the kept range;
 * Read turns both into counts. Write stores the whole value first, and a set restart bit then
 * shrinks the range to the present temperature.
 */
#include "pravik/platform/sim/blocks/temperature_sensors.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pravik::sim {

namespace {

std::uint32_t FieldMask(unsigned bits)
{
    // Shifting a 32-bit value by 32 is undefined, so a full-width field gets its mask directly.
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

}  // namespace

TemperatureSensors::TemperatureSensors(RegisterStore& store, Layout layout, double celsius)
    : m_store(store), m_layout(std::move(layout)), m_celsius(m_layout.sensors.size(), celsius)
{
    for (const Sensor& sensor : m_layout.sensors) {
        Claim(sensor.reading.offset);
    }
    if (m_layout.capture.has_value()) {
        Claim(m_layout.capture->restart);
        Claim(m_layout.capture->highest.offset);
        Claim(m_layout.capture->lowest.offset);
    }
    // The range members start at 0, so without this a block starting at 40 °C would report a
    // lowest of 0.
    Restart();
}

void TemperatureSensors::Set(std::size_t sensor, double celsius)
{
    // The checked access throws before the captured range is touched, so a bad sensor index
    // changes nothing.
    m_celsius.at(sensor) = celsius;
    if (m_layout.capture.has_value() && m_layout.capture->sensor == sensor) {
        m_lowest = std::min(m_lowest, celsius);
        m_highest = std::max(m_highest, celsius);
    }
}

void TemperatureSensors::SetAll(double celsius)
{
    for (std::size_t sensor = 0; sensor < m_celsius.size(); ++sensor) {
        Set(sensor, celsius);
    }
}

void TemperatureSensors::Restart()
{
    if (m_layout.capture.has_value()) {
        m_lowest = m_highest = m_celsius.at(m_layout.capture->sensor);
    }
}

std::int64_t TemperatureSensors::Counts(double celsius, double unit)
{
    // Rounds to the nearest count, halves away from zero: 45.3 °C in units of 0.5 is 90.6, so 91.
    return std::llround(celsius / unit);
}

std::uint32_t TemperatureSensors::Put(std::uint32_t value, const Field& field, std::int64_t counts)
{
    const std::uint32_t mask = FieldMask(field.bits) << field.lowBit;
    // The cast keeps the low bits of a negative count, so -2 in an 8-bit field becomes 0xFE. A
    // count too large for the field wraps rather than saturating: 300 in 8 bits shows 44.
    return (value & ~mask) | ((static_cast<std::uint32_t>(counts) << field.lowBit) & mask);
}

std::int64_t TemperatureSensors::Calibration(const Sensor& sensor) const
{
    if (!sensor.calibration.has_value()) {
        return 0;
    }
    const Field& field = *sensor.calibration;
    const std::uint32_t raw = (m_store.Peek(field.offset) >> field.lowBit) & FieldMask(field.bits);
    // Sign-extends by hand: an 8-bit 0xFE has bit 7 set and gives 254 - 256 = -2. The field must
    // be at least one bit wide for this shift, and the 64-bit arithmetic below keeps a 32-bit
    // field in range.
    const std::uint32_t sign = 1u << (field.bits - 1);
    return (raw & sign) != 0 ? std::int64_t{raw} - (std::int64_t{1} << field.bits)
                             : std::int64_t{raw};
}

std::uint32_t TemperatureSensors::Read(std::uint32_t offset)
{
    std::uint32_t value = m_store.Peek(offset);
    for (std::size_t i = 0; i < m_layout.sensors.size(); ++i) {
        const Sensor& sensor = m_layout.sensors[i];
        if (sensor.reading.offset == offset) {
            // At 50 °C, a unit of 0.5 and a calibration of -2, the field shows 100 + 2 = 102. The
            // loop goes on after a match, so several sensors can share one register.
            value = Put(value, sensor.reading,
                        Counts(m_celsius[i], m_layout.unit) - Calibration(sensor));
        }
    }
    if (m_layout.capture.has_value()) {
        const Capture& capture = *m_layout.capture;
        if (capture.highest.offset == offset) {
            value = Put(value, capture.highest, Counts(m_highest, capture.unit));
        }
        if (capture.lowest.offset == offset) {
            value = Put(value, capture.lowest, Counts(m_lowest, capture.unit));
        }
    }
    return value;
}

std::uint32_t TemperatureSensors::HiddenBits(std::uint32_t offset) const
{
    std::vector<Field> fields;
    for (const Sensor& sensor : m_layout.sensors) {
        fields.push_back(sensor.reading);
    }
    if (m_layout.capture.has_value()) {
        fields.push_back(m_layout.capture->highest);
        fields.push_back(m_layout.capture->lowest);
    }
    std::uint32_t hidden = 0;
    for (const Field& field : fields) {
        hidden |= field.offset == offset ? FieldMask(field.bits) << field.lowBit : 0;
    }
    return hidden;
}

void TemperatureSensors::Write(std::uint32_t offset, std::uint32_t value)
{
    // The restart bit is stored like the others and not cleared here; each later write that has it
    // set restarts the capture again.
    m_store.Poke(offset, value);
    if (m_layout.capture.has_value() && offset == m_layout.capture->restart &&
        (value & m_layout.capture->restartBit) != 0) {
        Restart();
    }
}

}  // namespace pravik::sim
