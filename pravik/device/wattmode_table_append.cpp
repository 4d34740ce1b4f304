// Appending a power state: the table is rebuilt with the grown arrays and its sub-tables
// behind them.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/device/wattmode_table_layout.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kMaxTableSize = 0xFFFF;
constexpr std::uint32_t kMaxIndex = 0xFF;

// Whether the extended header names blocks of its own, whose offsets a move would leave
// pointing into other bytes.
bool ExtendedHeaderNamesBlocks(const std::uint8_t* table)
{
    if (Word(table + kHeaderSize) < kFanHeaderSize) {
        return false;
    }
    const std::uint32_t extended = Word(table + kExtendedHeaderOffset);
    if (extended == 0) {
        return false;
    }
    const std::uint32_t size = Word(table + extended);
    for (std::uint32_t field = kFirstExtendedBlock; field + 2 <= size; field += 2) {
        if (Word(table + extended + field) != 0) {
            return true;
        }
    }
    return false;
}

// An offset of the old table moved by the same amount as the array it points into; 0 stays 0.
std::uint32_t Moved(std::uint32_t offset, std::uint32_t oldArray, std::uint32_t newArray)
{
    return offset == 0 ? 0 : (offset - oldArray + newArray) & 0xFFFF;
}

// Builds the grown table: the old header, the arrays with the new state's entry and records,
// then the sub-tables, each field renamed to its new place.
class GrownTable {
public:
    GrownTable(const std::uint8_t* table, std::uint32_t size) : m_old(table), m_oldSize(size) {}

    bool Copy(std::uint32_t offset, std::uint32_t length)
    {
        if (!Inside(m_oldSize, offset, length)) {
            return false;
        }
        m_new.insert(m_new.end(), m_old + offset, m_old + offset + length);
        return true;
    }

    void Append(const std::uint8_t* bytes, std::uint32_t length, std::uint32_t size)
    {
        m_new.insert(m_new.end(), bytes, bytes + length);
        m_new.insert(m_new.end(), size - length, 0);
    }

    std::uint32_t Position() const { return static_cast<std::uint32_t>(m_new.size()); }
    void Field(std::uint32_t field, std::uint32_t value) { StoreWord(m_new.data() + field, value); }
    std::vector<std::uint8_t>& Bytes() { return m_new; }

private:
    const std::uint8_t* m_old;
    std::uint32_t m_oldSize;
    std::vector<std::uint8_t> m_new;
};

}  // namespace

bool CWattmodeTable::AppendState(const std::uint8_t* nonClock, const std::uint8_t* clockInfos,
                                 std::uint32_t levels)
{
    std::ostream& debug = CToolLog::Instance()->Debug;
    if (m_pTable == nullptr || nonClock == nullptr || clockInfos == nullptr) {
        Line(debug, "::AppendState - no table or no records to append") << std::endl;
        return false;
    }
    const std::uint8_t* t = m_pTable.get();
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
        const std::vector<SubTable> subTables = SubTables(t);
        bool copied = grown.Copy(0, header) && grown.Copy(Word(t + kStateArrayOffset), states * entrySize);
        std::vector<std::uint8_t> entry(entrySize, 0);
        const std::uint32_t entryPosition = grown.Position();
        grown.Append(entry.data(), entrySize, entrySize);

        const std::uint32_t clockArray = grown.Position();
        for (std::uint32_t k = 0; k < clocks && copied; ++k) {
            copied = grown.Copy(Word(t + kClockArrayOffset) + k * clockSize, clockSize);
        }
        for (std::uint32_t j = 0; j + 1 < entrySize; ++j) {
            grown.Append(clockInfos + kClockRecordSize * j, std::min(clockSize, kClockRecordSize),
                         clockSize);
            entry[1 + j] = static_cast<std::uint8_t>(clocks + j);
        }
        const std::uint32_t nonClockArray = grown.Position();
        copied = copied && grown.Copy(Word(t + kNonClockArrayOffset), nonClocks * nonClockSize);
        grown.Append(nonClock, nonClockSize, nonClockSize);
        entry[0] = static_cast<std::uint8_t>(nonClocks);

        for (const SubTable& piece : subTables) {
            const std::uint32_t position = grown.Position();
            copied = copied && grown.Copy(piece.offset, piece.length);
            grown.Field(piece.field, position);
        }
        if (!copied || grown.Position() > kMaxTableSize) {
            Line(debug, "::AppendState - the grown table does not fit") << std::endl;
            return false;
        }
        std::vector<std::uint8_t>& bytes = grown.Bytes();
        std::copy(entry.begin(), entry.end(), bytes.begin() + entryPosition);
        bytes[kNumStates] = static_cast<std::uint8_t>(states + 1);
        grown.Field(kStateArrayOffset, header);
        grown.Field(kClockArrayOffset, clockArray);
        grown.Field(kNonClockArrayOffset, nonClockArray);
        grown.Field(kBootClockInfoOffset,
                    Moved(Word(t + kBootClockInfoOffset), Word(t + kClockArrayOffset), clockArray));
        grown.Field(kBootNonClockOffset, Moved(Word(t + kBootNonClockOffset),
                                               Word(t + kNonClockArrayOffset), nonClockArray));
        if (header > kTdpHeaderSize) {
            grown.Field(kHeaderSize, kTdpHeaderSize);
        }
        grown.Field(kStructureSize, grown.Position());
        return ImportWattmodeTable(bytes.data());
    } catch (const std::bad_alloc&) {
        Line(debug, "::AppendState - memory allocation failed") << std::endl;
        return false;
    }
}
