#pragma once

#include <cstdint>
#include <vector>

// Bytes of the ASIC profiling table (data table 31) as the power-state manager reads it: the
// leakage bins' limits, the VDDC and VDDCI virtual voltage ids and, per bin, a row of voltages
// for each array. Both arrays have rows as long as the VDDC id list.
namespace pravik::sim {

struct AsicProfiling {
    std::uint8_t formatRevision = 2;
    std::uint8_t contentRevision = 1;
    std::vector<std::uint16_t> binLimits;
    std::vector<std::uint16_t> vddcIds;
    std::vector<std::uint16_t> vddcVoltages;  // bins x VDDC ids, row by row
    std::vector<std::uint16_t> vddciIds;
    std::vector<std::uint16_t> vddciVoltages;  // bins x VDDC ids, row by row
};

// The 17-byte header (counts and offsets from the table's start), then the five arrays.
std::vector<std::uint8_t> AsicProfilingTable(const AsicProfiling& profiling);

}  // namespace pravik::sim
