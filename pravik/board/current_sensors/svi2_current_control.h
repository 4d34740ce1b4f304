#pragma once

#include "pravik/device/controls/current_control.h"

class CVoltageControl;

// The plane currents that the device's voltage control reads from its SVI2 telemetry.
class CSVI2CurrentControl : public CCurrentControl {
public:
    explicit CSVI2CurrentControl(CGraphicsDevice* device);

    // Source 0 the VDDC plane, source 2 the VDDCI plane.
    double GetCurrent(std::uint32_t source) override;

private:
    CVoltageControl* m_pVoltageControl;
};
