#pragma once

#include <cstdint>

#include "pravik/board/regulators/i2c_voltage_control.h"

// A CHL8214 controller: a VID code in its VID register takes over the output once VID control
// is enabled; the output telemetry reads in 1/128 V.
class CI2CVoltageControlCHIL8214 : public CI2CVoltageControl {
public:
    CI2CVoltageControlCHIL8214(CI2CControl* i2c, std::uint32_t line, std::uint8_t address);

    bool SetVolt(double volts) override;
    bool GetVolt(double* volts) override;
    bool Detect() override;
    bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count) override;

private:
    bool EnableVIDControl();
};
