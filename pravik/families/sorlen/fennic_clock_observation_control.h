#pragma once

#include "pravik/families/shared/clocks/cg_clock_observation_control.h"

// The clock test outputs of the Fennic parts: the clock generator's test pins with the core
// clocks only, output 0's select in bits 7:4 and output 1's in bits 3:0 of 439.
class CFennicClockObservationControl : public CCGClockObservationControl {
public:
    explicit CFennicClockObservationControl(CGraphicsDevice* device);
};
