#pragma once

#include <cstdint>
#include <span>

#include "pravik/frame/pravik.h"

namespace pravik::test {

// A status item of the graphics engine's reset control: its index, name and the value its
// field holds on the board.
struct ResetStatusItem {
    std::uint32_t index;
    const char* name;
    std::uint32_t value;
};

// Each item's name and value through PRAVIK_RESET_GetStatus (reset type 1).
void ExpectResetStatusItems(DeviceHandle handle, std::span<const ResetStatusItem> items);

// A reset mask and the bits it pulses in the soft-reset register 0x2008.
struct ResetPulse {
    std::uint32_t mask;
    std::uint32_t pulse;
};

// Each mask through PRAVIK_RESET_ResetDevice (reset type 1): 0x2008 takes its pulse, then 0,
// and 0x2418 gets back the value kept across each reset; a reset of type 2 writes nothing.
void ExpectResetPulses(DeviceHandle handle, std::span<const ResetPulse> pulses, std::uint32_t kept);

}  // namespace pravik::test
