#pragma once

#include <array>
#include <cstdint>

// The display I2C line numbers of the exports and the I2C control's line codes they select.
namespace pravik {

inline constexpr std::array<std::uint32_t, 9> kI2CLineCodes = {1, 2, 3, 4, 8, 5, 6, 7, 9};
// The code of no line, and the number of a code without one.
inline constexpr std::uint32_t kNoI2CLine = 255;

constexpr std::uint32_t I2CLineCode(std::uint32_t line)
{
    return line < kI2CLineCodes.size() ? kI2CLineCodes[line] : kNoI2CLine;
}

constexpr std::uint32_t I2CLineNumber(std::uint32_t code)
{
    for (std::uint32_t line = 0; line < kI2CLineCodes.size(); ++line) {
        if (kI2CLineCodes[line] == code) {
            return line;
        }
    }
    return kNoI2CLine;
}

}  // namespace pravik
