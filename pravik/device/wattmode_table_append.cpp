// Appending a power state: the table is rebuilt with the grown arrays.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/device/wattmode_table_rebuild.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kMaxIndex = 0xFF;

}  // namespace

bool CWattmodeTable::AppendState(const std::uint8_t* nonClock, const std::uint8_t* clockInfos,
                                 std::uint32_t levels)
{
    auto debug = Debug();
    if (m_pTable == nullptr || nonClock == nullptr || clockInfos == nullptr) {
        Line(debug, "::AppendState - no table or no records to append") << std::endl;
        return false;
    }
    const std::uint8_t* t = m_pTable.get();
    if (t[kFormatRevision] >= kVariableLayoutFormat) {
        Line(debug, "::AppendState - the table's states are not of one size") << std::endl;
        return false;
    }
    const std::uint32_t entrySize = t[kStateEntrySize];
    const std::uint32_t clockSize = t[kClockInfoSize];
    const std::uint32_t nonClockSize = t[kNonClockSize];
    const std::uint32_t header = Word(t + kHeaderSize);
    const std::uint32_t states = t[kNumStates];
    std::uint32_t clocks = 0;
    for (const WattmodeStateEntry& entry : m_entries) {
        clocks = std::max<std::uint32_t>(clocks, entry.ClockArrayIndex + 1u);
    }
    const std::uint32_t nonClocks = states > 0 ? m_maxNonClockIndex + 1 : 0;
    if (entrySize == 0 || levels + 1 < entrySize) {
        Line(debug, "::AppendState - the state needs ")
            << (entrySize > 0 ? entrySize - 1 : 0) << " levels, " << levels << " given"
            << std::endl;
        return false;
    }
    if (states == kMaxIndex || clocks + entrySize - 2 > kMaxIndex || nonClocks > kMaxIndex) {
        Line(debug, "::AppendState - a state entry cannot index the grown table") << std::endl;
        return false;
    }
    if (ExtendedHeaderNamesBlocks(t)) {
        Line(debug, "::AppendState - the extended header's blocks cannot be moved") << std::endl;
        return false;
    }
    try {
        GrownTable grown(t, m_tableSize);
        grown.Copy(0, header);
        grown.Copy(Word(t + kStateArrayOffset), states * entrySize);
        std::vector<std::uint8_t> entry(entrySize, 0);
        const std::uint32_t entryPosition = grown.Position();
        grown.Append(entry.data(), entrySize, entrySize);

        const std::uint32_t clockArray = grown.Position();
        grown.Copy(Word(t + kClockArrayOffset), clocks * clockSize);
        for (std::uint32_t j = 0; j + 1 < entrySize; ++j) {
            grown.Append(clockInfos + kClockRecordSize * j, std::min(clockSize, kClockRecordSize),
                         clockSize);
            entry[1 + j] = static_cast<std::uint8_t>(clocks + j);
        }
        const std::uint32_t nonClockArray = grown.Position();
        grown.Copy(Word(t + kNonClockArrayOffset), nonClocks * nonClockSize);
        grown.Append(nonClock, nonClockSize, nonClockSize);
        entry[0] = static_cast<std::uint8_t>(nonClocks);

        if (!grown.Finish(header, clockArray, nonClockArray)) {
            Line(debug, "::AppendState - the grown table does not fit") << std::endl;
            return false;
        }
        std::copy(entry.begin(), entry.end(), &grown.At(entryPosition));
        grown.At(kNumStates) = static_cast<std::uint8_t>(states + 1);
        return ImportWattmodeTable(grown.Data());
    } catch (const std::bad_alloc&) {
        Line(debug, "::AppendState - memory allocation failed") << std::endl;
        return false;
    }
}
