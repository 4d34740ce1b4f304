#include "pravik/platform/sim/vbios/spread_spectrum_table.h"

#include <stdexcept>

#include "pravik/platform/sim/vbios/assembler_text.h"

namespace pravik::sim {

std::vector<std::uint8_t> InternalSpreadSpectrumTable(std::uint8_t formatRevision,
                                                      std::uint8_t contentRevision,
                                                      const std::vector<SpreadSpectrumEntry>& entries)
{
    std::vector<std::uint8_t> table{0, 0, formatRevision, contentRevision};
    for (const SpreadSpectrumEntry& entry : entries) {
        AppendLittleEndian(table, entry.highestClock, 4);
        AppendLittleEndian(table, entry.percentage, 2);
        AppendLittleEndian(table, entry.rate, 2);
        table.insert(table.end(), {entry.clockKind, entry.mode, 0, 0});
    }
    if (table.size() > 0xFFFF) {
        throw std::length_error("a spread-spectrum table holds at most 64 KB");
    }
    StoreLittleEndian(table, 0, static_cast<std::uint32_t>(table.size()), 2);
    return table;
}

}  // namespace pravik::sim
