#pragma once

#include <cstdint>

class CI2CControl;

// An ADS1112 16-bit converter at 0x90 on one of the GPU's I2C lines. Its configuration byte:
// bit 7 start (read back: not ready), 6:5 the input, 4 single conversion, 3:2 the data rate,
// 1:0 the gain.
class CADS1112 {
public:
    static constexpr std::uint8_t kAddress = 0x90;

    CADS1112(CI2CControl* i2c, std::uint32_t line);
    virtual ~CADS1112() = default;

    CADS1112(const CADS1112&) = delete;
    CADS1112& operator=(const CADS1112&) = delete;

    // Three bytes answer a read; then the configuration is written with the start bit set and
    // once more with it clear.
    bool Detect();
    // The transfers' statuses combined; 0 is success.
    std::uint32_t WriteConfig();
    // The output code of the second conversion completed after the call starts, 0 when none
    // completes within 100 reads or a read fails.
    std::uint16_t ReadConversion();
    // Volts of an input: its output code as a signed number times the data rate's step.
    double ReadInput1();
    double ReadInput2();
    double ReadInput3();

private:
    std::uint8_t ConfigByte() const;
    double ReadInput(std::uint32_t input);
    double Step() const;

    CI2CControl* m_pI2C;
    std::uint8_t m_Address = kAddress;
    std::uint32_t m_Line;
    std::uint32_t m_INP = 3;
    std::uint32_t m_DR = 0;
    std::uint32_t m_PGA = 1;
    std::uint32_t m_SC = 0;
    std::uint32_t m_ST = 0;
};
