#pragma once

#include <cstdint>

#include "pravik/board/regulators/i2c_voltage_control.h"

// A uP6266 controller: its output comes from the SVI register, one of four presets or the
// initial value, as its control register selects; a voltage is set through the SVI register
// and its select bit. Codes are 5 mV steps from 0.6 V.
class CI2CVoltageControluP6266 : public CI2CVoltageControl {
public:
    CI2CVoltageControluP6266(CI2CControl* i2c, std::uint32_t line, std::uint8_t address);

    bool SetVolt(double volts) override;
    bool GetVolt(double* volts) override;
    bool Detect() override;
    bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count) override;
};
