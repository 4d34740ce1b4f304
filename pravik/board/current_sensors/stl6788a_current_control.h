#pragma once

#include <vector>

#include "pravik/board/current_sensors/regulator_current_control.h"

// The output current of an L6788A at 0x80 (id 0x53 or 0x11 at 0xD0): n sixty-fourths (0xD1
// bits 7:2) of the full scale that the sense code in 0xD8 bits 7:5 selects.
class CSTL6788ACurrentControl : public CRegulatorCurrentControl {
public:
    explicit CSTL6788ACurrentControl(CGraphicsDevice* device);

    // Source 0 only.
    double GetCurrent(std::uint32_t source) override;
    // Phase and input currents are not read from this chip: 0.0, without a transfer.
    virtual double GetPhaseCurrent(std::uint32_t /*source*/, std::uint32_t /*phase*/)
    {
        return 0.0;
    }
    virtual double GetInputCurrent() { return 0.0; }

private:
    struct Scale {
        std::uint8_t code;
        double amperes;
    };

    // The full scale of the code, none when the table has no such code (each record looked at
    // a Debug line).
    std::optional<double> HexToAmp(std::uint8_t code);

    std::vector<Scale> m_Scales;
};
