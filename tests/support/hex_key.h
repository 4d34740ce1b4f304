#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace pravik::test {

// "0x<upper-case hex>", the key of a register in a machine's parameters.
inline std::string HexKey(std::uint32_t value)
{
    char text[16] = {};
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

}  // namespace pravik::test
