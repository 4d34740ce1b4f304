#pragma once

#include <cstdint>

#include "pravik/board/regulators/i2c_voltage_control.h"

// A CHL8225 controller: a VID code in its VID register takes over the output once the override
// bit is set; the VID register reads back the code, the telemetry the output. Its list of four
// board levels comes only through the three-argument form.
class CI2CVoltageControlCHIL8225 : public CI2CVoltageControl {
public:
    CI2CVoltageControlCHIL8225(CI2CControl* i2c, std::uint32_t line, std::uint8_t address);

    bool SetVolt(double volts) override;
    bool GetVolt(double* volts) override;
    bool Detect() override;
    using CGenericVoltageControl::GetVoltageList;
    virtual bool GetTelemetryVolt(double* volts);
    virtual bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count, std::uint32_t);

private:
    bool EnableVIDOverride();

    VIDTable m_VIDTable;
};
