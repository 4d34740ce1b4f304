#pragma once

#include "pravik/families/shared/clocks/clktest_observation_control.h"

// The clock test pins of Varrow GPUs (control 3 CLKTESTA, control 4 CLKTESTB): 35 scopable
// signals routed through the mode field of SMC 0xC050014C and the pin's select of 0xC05001B0,
// the two pins sharing one memory-channel select mode; and the frequency counter
// 0xC05001C0/0xC05001C4, which measures the 23 measurable signals in 10 kHz units.
class CVarrowClockObservationControl : public CClkTestObservationControl {
public:
    explicit CVarrowClockObservationControl(CGraphicsDevice* device);
};
