#pragma once

#include <cstdint>

#include "pravik/regdb/tovrel/ar_base_object.h"

// A bit or address range written high:low.
class cAR_RANGE : public cAR_BASE_OBJECT_CLASS {
public:
    cAR_RANGE() : cAR_BASE_OBJECT_CLASS("RANGE") {}

    // True when high is not below low; otherwise prints the message in the object form.
    bool validate() const;
    // True when any value from first to last lies inside the range.
    bool contains(std::uint32_t first, std::uint32_t last) const { return first <= high && last >= low; }

    std::uint32_t low = 0;
    std::uint32_t high = 0;
};
