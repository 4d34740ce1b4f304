#pragma once

#include "pravik/families/shared/display/dc_underflow_counter_control.h"

// The display-controller counters of the Sorlen GPUs: the Ravo chips' underflow counters, with
// the latency counter behind the index/data pair 6924/6925 (index 0x8F, selected before every
// read, before the id is checked) and the urgent-requests-only switch in bit 9 of 6957.
class CSorlenDCCounterControl : public CRavoDCCounterControl {
public:
    explicit CSorlenDCCounterControl(CGraphicsDevice* device)
        : CRavoDCCounterControl(device,
                                {"CSorlenDCCounterControl", 6924, 6925,
                                 DCStatusCounterLayout::LatencySelect::kBeforeCheck, 1u << 9})
    {
    }
};
