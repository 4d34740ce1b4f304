/*
 * Converts between volts and the register encodings with pure functions that round down and clamp
 * before narrowing.
 */
#include "pravik/platform/sim/i2c/chl82xx_codes.h"

#include <algorithm>
#include <cmath>

namespace pravik::sim::chl82xx {

namespace {

constexpr double kCodeOneVolts = 0.3125;
constexpr double kVoltsPerCode = 0.00625;
// A small margin keeps voltages computed from a code on that code.
constexpr double kMargin = 1e-6;
// The top five bits are 10111, -9 in two's complement; the low three are left clear for the
// mantissa's high bits.
constexpr std::uint8_t kExponentMinus9 = 0xB8;
constexpr double kMantissaPerVolt = 512.0;
constexpr double kMaxMantissa = 0x7FF;

}  // namespace

std::uint8_t CodeOf(double volts)
{
    // The added 1.0 is there because the base voltage is code 1, not 0: 1.0 V is 110 steps up, so
    // code 111.
    const double code = std::floor((volts - kCodeOneVolts) / kVoltsPerCode + 1.0 + kMargin);
    return static_cast<std::uint8_t>(std::clamp(code, 0.0, 255.0));
}

double VoltsOf(std::uint8_t code)
{
    return (code - 1) * kVoltsPerCode + kCodeOneVolts;
}

std::array<std::uint8_t, 2> Linear11Of(double volts)
{
    const auto mantissa = static_cast<std::uint32_t>(
        std::clamp(std::floor(volts * kMantissaPerVolt + kMargin), 0.0, kMaxMantissa));
    // 1.0 V has mantissa 512 (0x200) and becomes {0xBA, 0x00}.
    return {static_cast<std::uint8_t>(kExponentMinus9 | (mantissa >> 8)),
            static_cast<std::uint8_t>(mantissa & 0xFF)};
}

}  // namespace pravik::sim::chl82xx
