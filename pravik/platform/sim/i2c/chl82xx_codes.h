#pragma once

#include <array>
#include <cstdint>

// How the CHL82xx regulators encode a voltage: VID code 1 is 0.3125 V and each code 6.25 mV
// more (code 255 1.9 V; a voltage between two codes is the lower code, one outside the range
// the nearest end), and the output telemetry in PMBus LINEAR11 with exponent -9 (1/512 V).
namespace pravik::sim::chl82xx {

std::uint8_t CodeOf(double volts);
double VoltsOf(std::uint8_t code);
// {high byte, low byte}: the exponent in bits 15:11, the mantissa in bits 10:0.
std::array<std::uint8_t, 2> Linear11Of(double volts);

}  // namespace pravik::sim::chl82xx
