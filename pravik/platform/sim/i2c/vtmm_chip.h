#pragma once

#include <array>
#include <cstdint>

#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

// The VTMM measurement chip at 0x40. Registers 1 (bits 3-0) and 0 read the calibration word
// while control register 3 holds 0xF0, else the 12-bit reading of the channel bit 6 of the
// control selects; register 2 reads the presence byte (0xFF). Machine files name it "vtmm",
// with "calibration" (the word, 0 to 0xFFF), "channel0" and "channel1" (readings, 0 to 0xFFF)
// and "presence" (a byte).
class VtmmChip : public RegisterPointerChip {
public:
    explicit VtmmChip(const ChipSetup& setup);

    void SetReading(int channel, std::uint16_t raw) { m_readings.at(channel) = raw & 0xFFF; }

protected:
    std::uint8_t ReadRegister(std::uint8_t index) override;

private:
    // The word registers 1 and 0 read now.
    std::uint16_t SelectedWord();

    std::uint16_t m_calibration;
    std::array<std::uint16_t, 2> m_readings;
};

}  // namespace pravik::sim
