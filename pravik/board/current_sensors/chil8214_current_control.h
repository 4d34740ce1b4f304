#pragma once

#include "pravik/board/current_sensors/regulator_current_control.h"

// The current telemetry of a CHL8214 at 0x60 (device id 0x43 at 0x92): whole amperes in 0x8F,
// the firmware revision in 0x1F.
class CCHIL8214CurrentControl : public CRegulatorCurrentControl {
public:
    explicit CCHIL8214CurrentControl(CGraphicsDevice* device);

    // Source 0 only.
    double GetCurrent(std::uint32_t source) override;
    // "CHIL8214-01", "-03" or "-04" by the revision byte, else "Unsupported !".
    void GetFirmwareVersion(char* text, std::uint32_t size) override;
    // Phase and input currents are not read from this chip: 0.0, without a transfer.
    virtual double GetPhaseCurrent(std::uint32_t /*source*/, std::uint32_t /*phase*/)
    {
        return 0.0;
    }
    virtual double GetInputCurrent() { return 0.0; }
};
