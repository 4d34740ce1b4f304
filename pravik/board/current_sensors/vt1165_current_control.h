#pragma once

#include "pravik/board/current_sensors/regulator_current_control.h"

// The signed current telemetry of a VT1165 at 0xE0 (id 0x0A at 0x1A): 0x1E (source 0) or 0x1F
// (source 1), seven bits and a sign, scaled by the sense factor and gain.
class CVT1165CurrentControl : public CRegulatorCurrentControl {
public:
    explicit CVT1165CurrentControl(CGraphicsDevice* device);

    double GetCurrent(std::uint32_t source) override;
};
