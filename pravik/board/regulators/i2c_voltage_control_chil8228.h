#pragma once

#include <cstdint>

#include "pravik/board/regulators/i2c_voltage_control.h"

// A CHL8228 two-output controller (a CHL8225 answers its identification too): VID codes
// written to four registers of the output, read back from the output's VID register while
// the chip marks it valid, else from the output's LINEAR11 telemetry.
class CI2CVoltageControlCHIL8228 : public CI2CVoltageControl {
public:
    CI2CVoltageControlCHIL8228(CI2CControl* i2c, std::uint32_t line, std::uint8_t address,
                               std::uint8_t output = 1);

    bool SetVolt(double volts) override;
    bool GetVolt(double* volts) override;
    bool Detect() override;
    bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count) override;
    virtual bool GetTelemetryVolt(double* volts);

private:
    std::uint8_t m_Output;
};
