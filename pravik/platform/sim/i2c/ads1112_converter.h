#pragma once

#include <array>
#include <cstdint>

#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

struct ChipSetup;

// An ADS1112 16-bit converter: a written byte is its configuration (bit 7 start, 6:5 the
// input, 4 single conversion, 3:2 the data rate, 1:0 the gain); a read answers the output code
// (high, low) and the configuration with bit 7 set while the conversion runs. After a
// configuration write each conversion takes "reads_per_conversion" reads (2): not ready until
// its last, which is ready, over and over; "never_ready" keeps bit 7 set. It holds the volts of
// its four inputs ("volts": [in0, in1, in2, in3], 0.0); a code is volts over the data rate's
// step (1 mV, 250, 125 or 62.5 uV), rounded down and held in 16 bits. Machine files name it
// "ads1112".
class Ads1112Converter : public I2CChip {
public:
    explicit Ads1112Converter(const ChipSetup& setup);

    bool Start(bool read) override;
    bool WriteByte(std::uint8_t value) override;
    std::uint8_t ReadByte() override;
    void Stop() override {}

    void SetVolts(std::uint32_t input, double volts) { m_volts[input & 3u] = volts; }
    void SetNeverReady(bool never) { m_neverReady = never; }
    std::uint8_t Configuration() const { return m_configuration; }

private:
    std::int16_t Code() const;

    std::array<double, 4> m_volts{};
    std::uint32_t m_readsPerConversion;
    bool m_neverReady;
    std::uint8_t m_configuration = 0x8C;
    std::uint32_t m_polls = 0;
    std::uint32_t m_byte = 0;
    bool m_ready = false;
};

}  // namespace pravik::sim
