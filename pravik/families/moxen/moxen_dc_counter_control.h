#pragma once

#include "pravik/families/shared/apu/apu_dc_counter_control.h"
#include "pravik/families/varrow/varrow_dc_counter_control.h"

// The display-controller counters of the Moxen APUs: the Varrow counters over the APU's
// controllers 0 to 3.
class CMoxenDCCounterControl : public CApuDCCounterControl<CVarrowDCCounterControl, 4> {
public:
    using CApuDCCounterControl::CApuDCCounterControl;
};
