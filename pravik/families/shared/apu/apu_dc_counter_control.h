#pragma once

#include <cstddef>

// The display-controller counters of an APU: a discrete family's counters, whose list the
// construction fills from all six controllers, with an enumeration of the APU's first ones.
template <class Counters, std::size_t Controllers>
class CApuDCCounterControl : public Counters {
public:
    static constexpr std::size_t kControllers = Controllers;

    using Counters::Counters;

    // The list anew from the APU's controllers.
    void EnumerateControllers() { Counters::EnumerateControllers(kControllers); }
};
