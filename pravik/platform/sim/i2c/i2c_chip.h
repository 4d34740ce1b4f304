#pragma once

#include <cstdint>

namespace pravik::sim {

// A chip on a simulated I2C bus. The bus calls Start when the chip's address byte follows a
// START or repeated START, then moves bytes one at a time, and calls Stop at the STOP
// condition (or when a repeated START addresses another chip).
class I2CChip {
public:
    virtual ~I2CChip() = default;

    // The chip is addressed for reading (read set) or writing; false is a NAK of the address.
    virtual bool Start(bool read) = 0;
    // One byte from the master; false is a NAK of the byte.
    virtual bool WriteByte(std::uint8_t value) = 0;
    // One byte to the master.
    virtual std::uint8_t ReadByte() = 0;
    virtual void Stop() = 0;
};

}  // namespace pravik::sim
