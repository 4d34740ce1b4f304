#pragma once

#include <cstdint>

// The value with its four bytes reversed.
inline std::uint32_t ByteSwap32(std::uint32_t value)
{
    return ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) |
           ((value & 0x00FF0000u) >> 8) | ((value & 0xFF000000u) >> 24);
}

// The value with its two bytes swapped.
inline std::uint16_t ByteSwap16(std::uint16_t value)
{
    return static_cast<std::uint16_t>((value << 8) | (value >> 8));
}
