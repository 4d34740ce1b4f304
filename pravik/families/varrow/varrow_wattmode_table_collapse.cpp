// The Varrow power-state table collapsed to a single level, for the clock controls that set
// one engine and memory clock in every state.
#include <algorithm>
#include <cstring>
#include <vector>

#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kHighestGeneration = 3;

// The last of count records over the first, a count of 1.
void KeepLastRecord(std::uint8_t* table, std::uint32_t countByte, std::uint32_t count,
                    std::uint32_t recordSize)
{
    if (count > 1) {
        std::memmove(table + countByte + 1, table + countByte + 1 + recordSize * (count - 1),
                     recordSize);
        table[countByte] = 1;
    }
}

}  // namespace

void CVarrowWattmodeTable::CollapseRecordArrays(std::uint8_t* table,
                                                const std::vector<RecordArray>& arrays)
{
    for (const RecordArray& array : arrays) {
        if (array.countByte == 0 || array.records == &m_qvnClockInfo ||
            array.records == &m_qvxClockInfo) {
            continue;
        }
        const auto count = static_cast<std::uint32_t>(array.records->size());
        KeepLastRecord(table, array.countByte, count, array.recordSize);
        const std::uint32_t states = array.countByte + 1 + kLimitSize * count;
        if (array.records == &m_qvnLimitTable && count > 0 && Inside(m_tableSize, states, 1) &&
            Inside(m_tableSize, states, 1 + 2 * table[states])) {
            // QVN's state table follows the one limit left, every pair on clock-info record 0.
            const std::uint32_t moved = array.countByte + 1 + kLimitSize;
            const std::uint32_t pairs = table[states];
            std::memmove(table + moved, table + states, 1 + 2 * pairs);
            for (std::uint32_t i = 0; i < pairs; ++i) {
                table[moved + 2 + 2 * i] = 0;
            }
        }
    }
}

void CVarrowWattmodeTable::CollapseClockInfos(std::uint8_t* table)
{
    const std::uint32_t clocks = Word(table + kClockArrayOffset);
    if (!Inside(m_tableSize, clocks, kArrayHeader + kPCIELanes + 2)) {
        return;
    }
    const std::uint32_t entrySize = table[clocks + 1];
    std::uint8_t generation = 1;
    std::uint16_t lanes = 1;
    for (std::uint32_t i = 0; i < table[clocks]; ++i) {
        const std::uint32_t entry = clocks + kArrayHeader + entrySize * i;
        if (!Inside(m_tableSize, entry, kPCIELanes + 2)) {
            break;
        }
        if (table[entry + kPCIEGeneration] <= kHighestGeneration) {
            generation = std::max(generation, table[entry + kPCIEGeneration]);
        }
        lanes = std::max(lanes, Word(table + entry + kPCIELanes));
    }
    std::uint8_t* first = table + clocks + kArrayHeader;
    table[clocks] = 1;
    if (!m_vddcSclkTable.empty()) {
        StoreClock(first + kEngineClock, Clock(m_vddcSclkTable.back() + kRecordClock));
    }
    if (!m_vddcMclkTable.empty()) {
        StoreClock(first + kMemoryClock, Clock(m_vddcMclkTable.back() + kRecordClock));
    }
    first[kPCIEGeneration] = generation;
    StoreWord(first + kPCIELanes, lanes);
    for (std::uint32_t mode = 0; mode < m_numWMModes; ++mode) {
        if (const std::uint8_t* state = FindStateEntry(mode, table)) {
            std::fill_n(table + (state - table) + 2, state[0], std::uint8_t{0});
        }
    }
}

bool CVarrowWattmodeTable::CollapseToSingleLevel()
{
    const std::vector<RecordArray> arrays = ParsedArrays();
    const bool several = std::any_of(arrays.begin(), arrays.end(), [this](const RecordArray& a) {
        return a.records != &m_qvnClockInfo && a.records != &m_qvxClockInfo &&
               a.records->size() > 1;
    });
    if (!several) {
        return true;
    }
    std::vector<std::uint8_t> table(m_pTable.get(), m_pTable.get() + m_tableSize);
    CollapseRecordArrays(table.data(), arrays);
    CollapseClockInfos(table.data());
    return ImportWattmodeTable(table.data());
}
