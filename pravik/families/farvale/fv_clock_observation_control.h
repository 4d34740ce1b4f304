#pragma once

#include "pravik/families/shared/clocks/cg_clock_observation_control.h"

// The clock test outputs of the Farvale GPUs: the clock generator's test pins with 32 clocks
// (the core clocks, then the SMC's and the clock generator's signals), output 0's select in
// bits 7:0 and output 1's in bits 15:8 of 450.
class CFVClockObservationControl : public CCGClockObservationControl {
public:
    explicit CFVClockObservationControl(CGraphicsDevice* device);
};
