#pragma once

#include <array>
#include <cstdint>

#include "pravik/board/regulators/i2c_voltage_control.h"

// An AD527x digital potentiometer at the fixed address 0x2E (bus 0x5C), in wiper codes, not
// volts. Other chips answer at 0x5C too, so Detect never finds it and sends nothing: no board
// keeps the driver.
class CI2CVoltageControlAD527x : public CI2CVoltageControl {
public:
    CI2CVoltageControlAD527x(CI2CControl* i2c, std::uint32_t line, std::uint8_t ignoredAddress);

    // The wiper position, truncated; positions outside 0-255 are refused.
    bool SetVolt(double wiper) override;
    // The wiper position in bits 9:2 of the wiper word.
    bool GetVolt(double* wiper) override;
    bool Detect() override;

private:
    bool WriteFrame(std::uint8_t high, std::uint8_t low);
    // The two bytes that follow the read-wiper command.
    bool ReadWiperWord(std::array<std::uint8_t, 2>* bytes);
};
