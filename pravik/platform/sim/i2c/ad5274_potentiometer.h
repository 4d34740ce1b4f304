#pragma once

#include <cstdint>

#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

struct ChipSetup;

// An AD5274 digital potentiometer of 256 positions, as a memory rail's reference: every two
// bytes written are a command word (bits 13:10 the command, 9:0 the data). Command 7 writes
// the control register, whose bit 1 lets command 1 move the wiper to data bits 9:2; a lone
// byte is no command. Reads answer the wiper word (high byte first, the position in bits 9:2),
// over and over. The wiper position is the chip's quantity ("wiper", 0). Machine files name it
// "ad5274".
class Ad5274Potentiometer : public I2CChip {
public:
    explicit Ad5274Potentiometer(const ChipSetup& setup);

    bool Start(bool read) override;
    bool WriteByte(std::uint8_t value) override;
    std::uint8_t ReadByte() override;
    void Stop() override;

    std::uint8_t Wiper() const { return m_wiper; }
    void SetWiper(std::uint8_t wiper) { m_wiper = wiper; }

private:
    void Execute(std::uint16_t word);

    std::uint8_t m_wiper;
    std::uint8_t m_control = 0;
    std::uint8_t m_high = 0;
    unsigned m_written = 0;
    unsigned m_read = 0;
};

}  // namespace pravik::sim
