#pragma once

#include "pravik/device/controls/voltage_control.h"

// The voltage control of an APU, which has VDDNB: the board rails (VDDC, VDDCI, MVDDC, MVDDQ) are
// not the APU's, and their operations throw std::logic_error naming the owner.
class CApuVoltageControl : public CVoltageControl {
public:
    // The owner names the class in the thrown texts ("CGlentVoltageControl").
    CApuVoltageControl(CGraphicsDevice* device, const char* owner);

    double GetVDDC() override;
    bool SetVDDC(double volts) override;
    double GetVDDCI() override;
    bool SetVDDCI(double volts) override;
    double GetMVDDC() override;
    bool SetMVDDC(double volts) override;
    double GetMVDDQ() override;
    bool SetMVDDQ(double volts) override;

protected:
    [[noreturn]] void NotAvailable(const char* operation) const;

private:
    const char* m_owner;
};
