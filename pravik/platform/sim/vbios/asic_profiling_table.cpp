/*
 * Serialises the profiling lists into one byte table. A zeroed header is laid down first, each
 * array is appended while its offset is patched into the header, and the total size goes in last,
 * once it is known.
 */
#include "pravik/platform/sim/vbios/asic_profiling_table.h"

#include <stdexcept>

#include "pravik/platform/sim/vbios/assembler_text.h"

namespace pravik::sim {

namespace {

constexpr std::size_t kHeaderSize = 17;

// Counts are single header bytes, so a longer list throws instead of being cut to its low eight
// bits.
std::uint8_t Count(std::size_t count)
{
    if (count > 0xFF) {
        throw std::length_error("an ASIC profiling list holds at most 255 entries");
    }
    return static_cast<std::uint8_t>(count);
}

// Appends the words, storing their offset at field.
void AppendArray(std::vector<std::uint8_t>& table, std::size_t field,
                 const std::vector<std::uint16_t>& words)
{
    // Taken before appending, so it is the array's start: 17 for the first, then 21 if that one
    // held two words. An empty array gets the offset where the next one begins.
    StoreLittleEndian(table, field, static_cast<std::uint32_t>(table.size()), 2);
    for (const std::uint16_t word : words) {
        AppendLittleEndian(table, word, 2);
    }
}

}  // namespace

std::vector<std::uint8_t> AsicProfilingTable(const AsicProfiling& profiling)
{
    std::vector<std::uint8_t> table(kHeaderSize, 0);
    table[2] = profiling.formatRevision;
    table[3] = profiling.contentRevision;
    table[4] = Count(profiling.binLimits.size());
    table[7] = Count(profiling.vddcIds.size());
    table[12] = Count(profiling.vddciIds.size());
    AppendArray(table, 5, profiling.binLimits);
    AppendArray(table, 8, profiling.vddcIds);
    AppendArray(table, 10, profiling.vddcVoltages);
    AppendArray(table, 13, profiling.vddciIds);
    AppendArray(table, 15, profiling.vddciVoltages);
    // Size and offsets are 16-bit fields; a table too long for them is never returned.
    if (table.size() > 0xFFFF) {
        throw std::length_error("an ASIC profiling table holds at most 64 KB");
    }
    StoreLittleEndian(table, 0, static_cast<std::uint32_t>(table.size()), 2);
    return table;
}

}  // namespace pravik::sim
