#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pravik::test {

// The bytes as upper-case hexadecimal digits, two a byte, as machine files take byte strings.
inline std::string HexBytes(const std::vector<std::uint8_t>& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}  // namespace pravik::test
