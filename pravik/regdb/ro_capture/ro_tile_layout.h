#pragma once

#include <cstdint>
#include <span>

// The tiles of the Morvane ring-oscillator bit stream in stream order: 176 counts of 50 bits,
// with 12 one-bit gaps between some of them.
struct RoTileEntry {
    const char* name;
    bool gap;  // one bit that belongs to no count
};

inline constexpr std::uint32_t kRoTileCountBits = 50;

std::span<const RoTileEntry> RoTileLayout();
