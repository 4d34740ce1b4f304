#pragma once

#include "pravik/families/shared/apu/apu_dc_counter_control.h"
#include "pravik/families/tamsel/tamsel_dc_counter_control.h"

// The display-controller counters of the Calvik APUs: the Tamsel-family counters over the APU's
// controllers 0 to 3.
class CCalvikDCCounterControl : public CApuDCCounterControl<CTamselDCCounterControl, 4> {
public:
    using CApuDCCounterControl::CApuDCCounterControl;
};
