#pragma once

#include <cstdint>
#include <map>

#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

// One I2C line with the chips attached to it. Addresses are the 8-bit write form (bit 0 clear);
// an address with no chip is not acknowledged. The bus does not own its chips.
class I2CBus {
public:
    void Attach(std::uint8_t address, I2CChip& chip);
    void Detach(std::uint8_t address);

    // START (or repeated START) followed by the address byte, bit 0 set for a read.
    bool Start(std::uint8_t addressByte);
    // False when the addressed chip does not acknowledge, or nothing is addressed.
    bool WriteByte(std::uint8_t value);
    // 0xFF (the line pulled high) when nothing is addressed.
    std::uint8_t ReadByte();
    void Stop();
    // The bit times the line has carried: 9 a byte with its acknowledge, 1 a START or a STOP.
    std::uint64_t Bits() const { return m_bits; }

private:
    std::map<std::uint8_t, I2CChip*> chips;
    I2CChip* active = nullptr;
    std::uint64_t m_bits = 0;
};

}  // namespace pravik::sim
