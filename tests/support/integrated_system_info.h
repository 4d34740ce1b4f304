#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace pravik::test {

// An integrated system information data table (entry 30 of the video BIOS's master data list)
// whose GNB voltage table (five 8-byte entries from 0xD4) holds the {level, VID} entries.
inline std::vector<std::uint8_t> IntegratedSystemInfo(
    const std::vector<std::pair<std::uint16_t, std::uint16_t>>& entries)
{
    std::vector<std::uint8_t> table(0xD4 + 40, 0);
    table[0] = static_cast<std::uint8_t>(table.size());
    table[1] = static_cast<std::uint8_t>(table.size() >> 8);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        table[0xD4 + 8 * i + 4] = static_cast<std::uint8_t>(entries[i].first);
        table[0xD4 + 8 * i + 6] = static_cast<std::uint8_t>(entries[i].second);
    }
    return table;
}

}  // namespace pravik::test
