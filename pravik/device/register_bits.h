#pragma once

#include <cstdint>

// Bits high:low of a value, shifted down.
constexpr std::uint32_t Bits(std::uint32_t value, unsigned high, unsigned low)
{
    return (value >> low) & ((2u << (high - low)) - 1);
}

// The value with bits high:low replaced by field.
constexpr std::uint32_t WithBits(std::uint32_t value, unsigned high, unsigned low,
                                 std::uint32_t field)
{
    const std::uint32_t mask = ((2u << (high - low)) - 1) << low;
    return (value & ~mask) | ((field << low) & mask);
}
