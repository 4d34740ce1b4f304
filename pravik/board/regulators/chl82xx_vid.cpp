#include "pravik/board/regulators/chl82xx_vid.h"

#include <cmath>

namespace chl82xx {

std::uint8_t CodeOf(double volts)
{
    return static_cast<std::uint8_t>(
        static_cast<std::uint32_t>((volts - kMinVolts) / kVoltsPerCode + 1.0 + 0.1) & 0xFF);
}

double VoltsOf(std::uint8_t code)
{
    return (code - 1) * kVoltsPerCode + kMinVolts;
}

double Linear11Volts(std::uint8_t high, std::uint8_t low)
{
    const std::uint32_t mantissa = ((high & 0x07u) << 8) + low;
    int exponent = (high >> 3) & 0x0F;
    if ((high & 0x80) != 0) {
        exponent -= 16;
    }
    return std::ldexp(static_cast<double>(mantissa), exponent);
}

}  // namespace chl82xx
