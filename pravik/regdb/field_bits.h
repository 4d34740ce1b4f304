#pragma once

#include <cstdint>

namespace pravik {

inline constexpr std::uint32_t kHighestRegisterBit = 31;

// Bits start to end (inclusive) of a 32-bit word; empty when start > end or a bit is beyond 31.
constexpr std::uint32_t FieldMask(std::uint32_t start, std::uint32_t end)
{
    if (start > end || end > kHighestRegisterBit) {
        return 0;
    }
    return ((0xFFFFFFFFu >> start) << start) & ((0xFFFFFFFFu << (kHighestRegisterBit - end)) >> (kHighestRegisterBit - end));
}

// The field's value, shifted down to bit 0.
constexpr std::uint32_t ExtractField(std::uint32_t word, std::uint32_t start, std::uint32_t end)
{
    const std::uint32_t mask = FieldMask(start, end);
    return mask == 0 ? 0 : (word & mask) >> start;
}

// The word with the field replaced by the value; value bits beyond the field are cut off.
constexpr std::uint32_t InsertField(std::uint32_t word, std::uint32_t value, std::uint32_t start, std::uint32_t end)
{
    const std::uint32_t mask = FieldMask(start, end);
    return mask == 0 ? word : (word & ~mask) | ((value << start) & mask);
}

}  // namespace pravik
