#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

struct ChipSetup;

// An SMBus slave reached by block transfers only, as the boards' clock generators are: a write
// is the command (the first register), a byte count and the bytes from that register on; a
// read after the command answers the count of registers from it to the last and then those
// registers. The machine file's "registers" ({register: byte}) change the power-on values.
class SmbusBlockChip : public I2CChip {
public:
    bool Start(bool read) override;
    bool WriteByte(std::uint8_t value) override;
    std::uint8_t ReadByte() override;
    void Stop() override;

    std::uint8_t Register(std::size_t index) const { return m_registers[index]; }
    void SetRegister(std::size_t index, std::uint8_t value) { m_registers[index] = value; }

protected:
    SmbusBlockChip(const ChipSetup& setup, std::size_t registers,
                   std::initializer_list<std::pair<std::size_t, std::uint8_t>> powerOn);

    // Runs at the START of a write and at the STOP after it.
    virtual void WriteStarting() {}
    virtual void WriteDone() {}

private:
    enum class Phase { kCommand, kCount, kData, kReadCount, kReadData };

    std::vector<std::uint8_t> m_registers;
    Phase m_phase = Phase::kCommand;
    std::size_t m_pointer = 0;
};

}  // namespace pravik::sim
