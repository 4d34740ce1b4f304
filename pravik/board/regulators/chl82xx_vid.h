#pragma once

#include <cstdint>

// The VID codes of the CHL82xx controllers (code 1 is 0.3125 V, each code 6.25 mV more, code
// 255 1.9 V) and their PMBus LINEAR11 output telemetry.
namespace chl82xx {

inline constexpr double kMinVolts = 0.3125;
inline constexpr double kMaxVolts = 1.9;
inline constexpr double kVoltsPerCode = 0.00625;

// The code of a request between kMinVolts and kMaxVolts.
std::uint8_t CodeOf(double volts);
double VoltsOf(std::uint8_t code);
// An 11-bit unsigned mantissa in bits 10:0 and a 5-bit two's-complement exponent in bits
// 15:11 of the high and low byte.
double Linear11Volts(std::uint8_t high, std::uint8_t low);

}  // namespace chl82xx
