#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/controls/clock_observation_control.h"

// The clock test outputs of the Fennic parts: routes one of the GPU's clocks (controls 0 and 1)
// or of the engine PLL's stages (control 2) to the clock generator's test pins through the
// output enables (408), the pin mux (532) and the clock selects (439), and names the clocks.
class CFennicClockObservationControl : public CClockObservationControl {
public:
    using CClockObservationControl::CClockObservationControl;

    // Controls 0 to 2; any other is refused without a register access.
    bool SetCGClockOutputPinControl(std::uint32_t control, std::uint32_t value) override;
    bool GetCGOutputClockDescription(std::uint32_t control, std::uint32_t index,
                                     std::string& text) override;
};
