#pragma once

#include <memory>

#include "pravik/board/hardware_voltage_control.h"
#include "pravik/device/controls/voltage_control.h"

class CADS1112;
class CVIDVoltJostra;

// The core voltage of the Sorlen board with device id 0x9442: set through the GPIO VID pins of
// its regulator, measured by an ADS1112 converter on I2C line 2 (input 3 VDDC, input 1 MVDDC).
// On any other device the control has neither and answers 0.0 or false.
class CSorlenVoltageControl : public CVoltageControl {
public:
    explicit CSorlenVoltageControl(CGraphicsDevice* device);
    ~CSorlenVoltageControl() override;

    // The converter's input 3, else the regulator's voltage, else 0.0.
    double GetVDDC() override;
    bool SetVDDC(double volts) override;
    double GetVDDCI() override { return 0.0; }
    bool SetVDDCI(double /*volts*/) override { return false; }
    // The converter's input 1, else 0.0.
    double GetMVDDC() override;
    bool SetMVDDC(double /*volts*/) override { return false; }
    double GetMVDDQ() override { return 0.0; }
    bool SetMVDDQ(double /*volts*/) override { return false; }

    bool HasConverter() const { return m_pConverter != nullptr; }

private:
    CHardwareVoltageControl::CDevRegAccess m_RegAccess;
    std::unique_ptr<CVIDVoltJostra> m_pRegulator;
    std::unique_ptr<CADS1112> m_pConverter;
};

// The ADS1112 converter on the device's I2C line, or null when the device has no I2C control
// or the converter does not answer (also when its detection throws).
std::unique_ptr<CADS1112> DetectADS1112(CGraphicsDevice& device, std::uint32_t line);
