#pragma once

#include <cstdint>
#include <vector>

// Bytes of the GPIO pin look-up table (data table 12): 4-byte entries {u16 register index,
// u8 bit shift, u8 pin id} after the header.
namespace pravik::sim {

struct GpioPin {
    std::uint16_t registerIndex = 0;
    std::uint8_t bitShift = 0;
    std::uint8_t pinId = 0;
};

std::vector<std::uint8_t> GpioPinLookupTable(const std::vector<GpioPin>& pins);

}  // namespace pravik::sim
