#pragma once

#include "pravik/families/shared/apu/apu_dc_counter_control.h"
#include "pravik/families/tamsel/tamsel_dc_counter_control.h"

// The display-controller counters of the Glent APUs: the Tamsel-family counters over the APU's
// controllers 0 and 1.
class CGlentDCCounterControl : public CApuDCCounterControl<CTamselDCCounterControl, 2> {
public:
    using CApuDCCounterControl::CApuDCCounterControl;
};
