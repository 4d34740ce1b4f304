#pragma once

#include "pravik/families/varrow/varrow_dc_counter_control.h"

// The display-controller counters of the Tezlin APU: the Varrow counters of its two display
// controllers (0x1B9C, 0x1E9C) and the first six common counters, without the XDMA one.
class CTezlinDCCounterControl : public CVarrowDCCounterControl {
public:
    explicit CTezlinDCCounterControl(CGraphicsDevice* device);
};
