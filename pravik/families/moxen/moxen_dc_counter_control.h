#pragma once

#include <cstddef>

#include "pravik/families/varrow/varrow_dc_counter_control.h"

// The display-controller counters of the Moxen APUs: the Varrow counters, whose list the
// construction fills from all six controllers.
class CMoxenDCCounterControl : public CVarrowDCCounterControl {
public:
    static constexpr std::size_t kControllers = 4;

    using CVarrowDCCounterControl::CVarrowDCCounterControl;

    // The list anew from the APU's controllers 0 to 3.
    void EnumerateControllers() { CDCStatusCounterControl::EnumerateControllers(kControllers); }
};
