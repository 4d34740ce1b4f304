#pragma once

#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <string>

namespace pravik {

// A number written as lower-case hexadecimal, zero-filled to a width. Like the log streams'
// own formatting, it leaves the stream in hexadecimal for the numbers that follow.
struct HexField {
    std::uint64_t value;
    int width;
};

inline HexField Hex(std::uint64_t value, int width)
{
    return HexField{value, width};
}

inline std::ostream& operator<<(std::ostream& out, HexField field)
{
    return out << std::hex << std::setfill('0') << std::setw(field.width) << field.value;
}

// A number as text: "0x" and upper-case hexadecimal digits, no leading zeros.
inline std::string HexNumber(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace pravik
