#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/i2c/display_i2c_line.h"
#include "pravik/platform/sim/i2c/i2c_bus.h"

namespace pravik::test {

// How a 16-bit register's two bytes go over the bus.
enum class ByteOrder { kLowFirst, kHighFirst };

// An I2C master for chip tests over a simulated bus, or a display line with its faults and trace.
// Addresses are the 8-bit write form; every transaction ends with STOP, also after a byte that
// was not acknowledged, and says what became of it (kAck when every byte went through).
class I2CMaster {
public:
    using Status = sim::DisplayI2CLine::Status;
    using Bytes = std::vector<std::uint8_t>;

    explicit I2CMaster(sim::I2CBus& driven) : bus(&driven) {}
    explicit I2CMaster(sim::DisplayI2CLine& driven) : line(&driven) {}

    // START, the address, the bytes, STOP.
    Status Write(std::uint8_t address, const Bytes& bytes);
    // START, the address, the bytes, repeated START, the address for reading, count bytes read
    // into *read (left empty when a byte is not acknowledged), STOP.
    Status WriteRead(std::uint8_t address, const Bytes& bytes, std::size_t count, Bytes* read);

    // A register behind a register pointer: the pointer, then the data.
    Status Set8(std::uint8_t address, std::uint8_t reg, std::uint8_t value);
    Status Get8(std::uint8_t address, std::uint8_t reg, std::uint8_t* value);
    Status Set16(std::uint8_t address, std::uint8_t reg, std::uint16_t value, ByteOrder order);
    Status Get16(std::uint8_t address, std::uint8_t reg, std::uint16_t* value, ByteOrder order);

private:
    Status Start(std::uint8_t addressByte);
    Status Send(const Bytes& bytes);
    Status Stop(Status status);

    sim::I2CBus* bus = nullptr;
    sim::DisplayI2CLine* line = nullptr;
};

}  // namespace pravik::test
