#pragma once

#include <cstdint>
#include <optional>

#include "pravik/board/regulators/i2c_voltage_control.h"

// A VT1556M controller: its output is the board's setpoint offset plus the nominal voltage of
// its DAC (10 mV steps from 0.25 V and a 5 mV half step), which takes over once the write
// protection is lifted and the DAC overridden.
class CI2CVoltageControlVT1556M : public CI2CVoltageControl {
public:
    CI2CVoltageControlVT1556M(CI2CControl* i2c, std::uint32_t line, std::uint8_t address);

    bool SetVolt(double volts) override;
    bool GetVolt(double* volts) override;
    bool Detect() override;
    bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count) override;

private:
    // The DAC's code and half step for the volts the DAC adds; none when it cannot give them.
    struct DACSetting {
        std::uint8_t code;
        std::uint8_t halfStep;
    };
    static std::optional<DACSetting> DACSettingOf(double volts);

    bool GetSetPoint(double* setPoint);
    bool HexToVolt(std::uint8_t code, double* volts) const;
    bool SetDACVolt(const DACSetting& setting);
    bool unBlock();
    bool overrideDAC();

    VIDTable m_SetPoints;
};
