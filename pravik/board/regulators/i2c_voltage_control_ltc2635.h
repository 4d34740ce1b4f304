#pragma once

#include <cstdint>

#include "pravik/board/regulators/i2c_voltage_control.h"

// An LTC2635 12-bit DAC (2.5 V full scale) setting a memory regulator's reference; it takes
// the 7-bit address. All four DACs take each code.
class CI2CVoltageControlLTC2635 : public CI2CVoltageControl {
public:
    static constexpr double kFullScale = 2.5;

    CI2CVoltageControlLTC2635(CI2CControl* i2c, std::uint32_t line, std::uint8_t address7);

    // Volts in [0, 2.5); others are refused before a byte is sent.
    bool SetVolt(double volts) override;
    bool GetVolt(double* volts) override;
    // The DAC answers a read of its address.
    bool Detect() override;
};
