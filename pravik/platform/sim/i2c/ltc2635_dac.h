#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

struct ChipSetup;

// An LTC2635 12-bit DAC with the 2.5 V reference, as the boards' memory rails use it: a write
// of command 0x1F (write and update, all DACs) and the code in bits 11:4 and 7:4 of the next
// two bytes sets every output; any read answers the last command byte, the code's two bytes and
// a 0, over and over. It holds its output in volts ("volts", 0.0), code * 2.5 / 4096 (a voltage
// between two codes takes the lower). Machine files name it "ltc2635".
class Ltc2635Dac : public I2CChip {
public:
    explicit Ltc2635Dac(const ChipSetup& setup);

    bool Start(bool read) override;
    bool WriteByte(std::uint8_t value) override;
    std::uint8_t ReadByte() override;
    void Stop() override;

    double Volts() const;
    void SetVolts(double volts);
    std::uint16_t Code() const { return m_code; }

private:
    std::uint16_t m_code = 0;
    std::uint8_t m_command = 0;
    std::uint8_t m_frame[3] = {};
    unsigned m_written = 0;
    unsigned m_read = 0;
    bool m_reading = false;
};

}  // namespace pravik::sim
