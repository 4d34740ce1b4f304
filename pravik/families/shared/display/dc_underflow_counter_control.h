#pragma once

#include <cstdint>

#include "pravik/families/shared/display/dc_status_counter_control.h"

// The underflow counters of the Ravo chips' two display controllers (mode data, mode request
// and scaler underflow) and the display-to-memory latency maximum and minimum as the common
// counters. The Sorlen GPUs have the same controllers with their latency counter at other
// registers.
class CRavoDCCounterControl : public CDCStatusCounterControl {
public:
    explicit CRavoDCCounterControl(CGraphicsDevice* device);

protected:
    // Where a family of these controllers keeps its latency counter.
    struct LatencyCounter {
        const char* className;  // of the range errors' texts
        std::uint32_t index;    // written with the latency counter's index
        std::uint32_t data;
        DCStatusCounterLayout::LatencySelect select;
        std::uint32_t urgentOnlyBit;  // of the common control register; 0: none
    };

    CRavoDCCounterControl(CGraphicsDevice* device, const LatencyCounter& latency);
};
