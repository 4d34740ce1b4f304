#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::sim {

// The LCLK F-state words an APU's SMU keeps in its own space: eight words from first on, each
// valid when the byte at validShift is 1, and the current F-state in bits 7:0 of current (its
// other bits plain).
struct LclkFstateWords {
    std::uint32_t first;
    std::uint32_t stride;
    std::uint32_t current;
    std::uint32_t validShift;

    void SetCurrent(IndexedSpace& smu, std::uint32_t state) const;
    // The highest valid F-state becomes the current one; none valid: it stays.
    void RunHighestValid(IndexedSpace& smu) const;
};

}  // namespace pravik::sim
