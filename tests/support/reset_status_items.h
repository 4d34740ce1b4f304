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

}  // namespace pravik::test
