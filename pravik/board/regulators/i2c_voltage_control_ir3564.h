#pragma once

#include <cstdint>

#include "pravik/board/regulators/i2c_voltage_control.h"

// An IR3564 two-output controller: the VID of output 1 goes to four registers, that of output
// 2 to one; each output's VID reads back from a register of its own. VID 0 is 1.55 V, each VID
// 6.25 mV lower, VID 248 0 V.
class CI2CVoltageControlIR3564 : public CI2CVoltageControl {
public:
    CI2CVoltageControlIR3564(CI2CControl* i2c, std::uint32_t line, std::uint8_t address,
                             std::uint8_t output);

    bool SetVolt(double volts) override;
    bool GetVolt(double* volts) override;
    bool Detect() override;
    bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count) override;

private:
    std::uint8_t m_Output;
};
