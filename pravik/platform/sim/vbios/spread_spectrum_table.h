#pragma once

#include <cstdint>
#include <vector>

namespace pravik::sim {

// One entry of the internal spread-spectrum table (data table 26): the spread of a clock kind
// (1 memory, 2 engine) up to its highest clock (10 kHz). Tables of format 3, and of format 2
// from content revision 2, give the rate in hundredths.
struct SpreadSpectrumEntry {
    std::uint32_t highestClock = 0;
    std::uint16_t percentage = 0;
    std::uint16_t rate = 0;
    std::uint8_t clockKind = 0;
    std::uint8_t mode = 0;
};

std::vector<std::uint8_t> InternalSpreadSpectrumTable(std::uint8_t formatRevision,
                                                      std::uint8_t contentRevision,
                                                      const std::vector<SpreadSpectrumEntry>& entries);

}  // namespace pravik::sim
