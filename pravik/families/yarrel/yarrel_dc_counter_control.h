#pragma once

#include "pravik/families/varrow/varrow_dc_counter_control.h"

// The display-controller counters of the Yarrel APU: those of the Tezlin APU's two display
// controllers and six common counters, and a seventh, the SISCL overflow bit 0 of 0x4C2D (bit 1
// clears it).
class CYarrelDCCounterControl : public CVarrowDCCounterControl {
public:
    explicit CYarrelDCCounterControl(CGraphicsDevice* device);
};
