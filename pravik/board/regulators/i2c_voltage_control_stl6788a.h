#pragma once

#include <cstdint>

#include "pravik/board/regulators/i2c_voltage_control.h"

class CGraphicsDevice;

// An L6788A controller: its output comes from the override register while its override bit is
// set, else from the preset that the GPU's VID pins select; codes step down 12.5 mV from
// 1.35 V. The device (not owned) gives the VID its GPIO-VID control reads.
class CI2CVoltageControlSTL6788A : public CI2CVoltageControl {
public:
    CI2CVoltageControlSTL6788A(CGraphicsDevice* device, CI2CControl* i2c, std::uint32_t line,
                               std::uint8_t address);

    bool SetVolt(double volts) override;
    bool GetVolt(double* volts) override;
    bool Detect() override;
    bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count) override;

private:
    std::uint8_t VoltToHex(double volts) const;
    bool HexToVolt(std::uint8_t code, double* volts) const;

    CGraphicsDevice* m_pDevice;
    VIDTable m_VIDTable;
};
