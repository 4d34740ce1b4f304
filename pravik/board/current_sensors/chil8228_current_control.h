#pragma once

#include "pravik/board/current_sensors/regulator_current_control.h"

// The output current of a CHL8228 or CHL8225 at 0x60 (manufacturer id 0x0E, or 3 or 4, at
// 0x8C) in the linear format of 0x5F (low) and 0x60 (high): an 11-bit mantissa and a signed
// 5-bit exponent. Every source reads the same.
class CCHIL8228CurrentControl : public CRegulatorCurrentControl {
public:
    explicit CCHIL8228CurrentControl(CGraphicsDevice* device);

    double GetCurrent(std::uint32_t source) override;
};
