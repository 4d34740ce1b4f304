#pragma once

#include <cstdint>
#include <string>

// The pieces of a power-state table's mode texts that every layout writes alike.
namespace wattmode {

// The names of the classification words' class and bits, and of the caps and settings, joined
// by ", ".
std::string ClassNames(std::uint16_t classification, std::uint16_t second);
std::string CapsNames(std::uint32_t caps);
// Lower-case hexadecimal digits with leading zeros.
std::string Hex(std::uint32_t value, int digits);
// Volts of a millivolt value: in the stream's default floating format, or with 4 decimals.
std::string Volts(std::uint32_t millivolts);
std::string FixedVolts(std::uint32_t millivolts);
// The value left-aligned in a field of at least width characters.
std::string LeftJustified(std::uint32_t value, int width);

}  // namespace wattmode
