#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

// What the families' outlier tests read in a training report and write into the channel remap.
namespace pravik::test {

// The lines of one tile's summary in a report.
inline constexpr std::size_t kOutlierSummaryLines = 54;

// MC_SHARED_CHREMAP with the physical channels at positions 0 to 7.
inline std::uint32_t ChannelRemap(std::initializer_list<std::uint32_t> channels)
{
    std::uint32_t remap = 0;
    std::uint32_t position = 0;
    for (const std::uint32_t channel : channels) {
        remap |= channel << (3 * position++);
    }
    return remap;
}

// One sample line of a report: a five-column number and a blank for each of count lanes, all 0
// but the ones given.
inline std::string SampleLine(std::size_t count, const std::map<std::size_t, std::uint32_t>& values)
{
    std::string line;
    for (std::size_t lane = 0; lane < count; ++lane) {
        const auto found = values.find(lane);
        const std::string number = std::to_string(found == values.end() ? 0 : found->second);
        line += std::string(5 - number.size(), ' ') + number + ' ';
    }
    return line;
}

// Lanes first to last of a sample line, all at value.
inline void SetLanes(std::map<std::size_t, std::uint32_t>& values, std::size_t first,
                     std::size_t last, std::uint32_t value)
{
    for (std::size_t lane = first; lane <= last; ++lane) {
        values[lane] = value;
    }
}

}  // namespace pravik::test
