#pragma once

#include <cstdint>
#include <functional>

namespace pravik::apu {

// The NB P-state kinds of an APU clock control's clock information: the high and the low
// P-state of the NB P-state control (function 5, 0x170 bits 7:6 and 4:3) and the current one
// (0x174 bits 20:19).
enum NbPstateInfo : std::uint32_t {
    kNbPstateHigh = 11,
    kNbPstateLow = 12,
    kCurrentNbPstate = 13,
};

// The kind's value, its register read through readF5 (a register of function 5); false, nothing
// read, for another kind.
bool ReadNbPstateInfo(std::uint32_t kind, const std::function<std::uint32_t(std::uint32_t)>& readF5,
                      double* value);

}  // namespace pravik::apu
