#pragma once

#include "pravik/families/tamsel/tamsel_dc_counter_control.h"

// The display-controller counters of the Glent APUs: the Tamsel-family counters, whose list
// the construction fills from all six controllers.
class CGlentDCCounterControl : public CTamselDCCounterControl {
public:
    static constexpr std::size_t kControllers = 2;

    using CTamselDCCounterControl::CTamselDCCounterControl;

    // The list anew from the APU's controllers 0 and 1.
    void EnumerateControllers() { CDCStatusCounterControl::EnumerateControllers(kControllers); }
};
