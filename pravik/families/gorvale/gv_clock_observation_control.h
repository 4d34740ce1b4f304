#pragma once

#include "pravik/families/shared/clocks/clktest_observation_control.h"

// The clock test pins of Gorvale GPUs (control 3 CLKTESTA, control 4 CLKTESTB): 41 scopable
// signals routed through the group field of 0x183 and the pin's select of 0x207, the two pins
// sharing one memory-channel select mode; and the clock generator's counter 0x19A, which
// measures the 20 countable signals in 10 kHz units.
class CGVClockObservationControl : public CClkTestObservationControl {
public:
    explicit CGVClockObservationControl(CGraphicsDevice* device);
};
