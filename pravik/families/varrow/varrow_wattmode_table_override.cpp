// The text override file of the Varrow power-state table: written from the copy, read whole and
// checked, then applied to the copy.
#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_override_text.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kClockLimit = 0xFFFFFF;
constexpr std::uint32_t kVoltageLimit = 0xFFFF;
constexpr std::uint32_t kByteLimit = 0xFF;
// The column titles of the plain VDDC dependency text.
constexpr unsigned kVddcTitles = 13;
// "[VDDCI dependency table]" and its two column titles.
constexpr unsigned kVddciHeading = 5;
constexpr unsigned kQvnHeading = 4;

// The highest clock-pair index a limit may name.
std::uint32_t LastIndex(std::size_t pairs)
{
    return pairs == 0 ? kByteLimit : static_cast<std::uint32_t>(pairs) - 1;
}

// The clocks of a QVN or QVX pair as the text gives them.
std::string PairText(const char* name, std::uint32_t index, const char* first, const char* second,
                     const std::uint8_t* pair)
{
    return std::string("[") + name + " Clock Array " + std::to_string(index) + "]\n" + first +
           " = " + std::to_string(Clock(pair)) + "\n" + second + " = " +
           std::to_string(Clock(pair + CVarrowWattmodeTable::kSecondClock)) + "\n\n";
}

}  // namespace

// Every number of the file past the mode section, as read.
struct CVarrowWattmodeTable::OverrideFile {
    std::vector<OverrideLevelIndex> indices;
    struct ClockBlock {
        std::uint32_t index;
        std::uint32_t engineClock;
        std::uint32_t memoryClock;
        std::uint32_t gen;
        std::uint32_t lanes;
    };
    std::vector<ClockBlock> blocks;
    // Voltage, engine clock, memory clock, QVN index, QVX index, SAMU clock, ACP clock.
    std::vector<std::array<std::uint32_t, 7>> vddcRows;
    std::vector<std::array<std::uint32_t, 2>> vddciRows;
    struct Pair {
        std::uint32_t index;
        std::uint32_t first;
        std::uint32_t second;
    };
    std::vector<Pair> qvnPairs;
    std::vector<Pair> qvxPairs;
};

std::string CVarrowWattmodeTable::OverrideText()
{
    std::string text = OverrideModeText();
    for (const WattmodeStateEntry* first : FirstEntryOfEachRecord()) {
        const std::uint8_t* record = m_pTable.get() + first->ClockInfoEntryOffset;
        text += "[CLOCK ARRAY " + std::to_string(first->ClockArrayIndex) + "]\n" +
                "Engine Clock = " + std::to_string(Clock(record + kEngineClock)) + "\n" +
                "Memory Clock = " + std::to_string(Clock(record + kMemoryClock)) + "\n" +
                "PCIE Gen = " + std::to_string(record[kPCIEGeneration]) + "\n" +
                "PCIE Lane = " + std::to_string(Word(record + kPCIELanes)) + "\n\n";
    }
    text += "[VDDC dependency table]" + VddcDependencyText(false) + "\n";
    text += "[VDDCI dependency table]" + VddciDependencyText(false) + "\n";
    text += "[QVN Clock Info table]\n";
    for (std::uint32_t i = 0; i < m_qvnClockInfo.size(); ++i) {
        text += PairText("QVN", i, "EVCLK", "ECLK", m_qvnClockInfo[i]);
    }
    text += "\n[QVX Clock Info table]\n";
    for (std::uint32_t i = 0; i < m_qvxClockInfo.size(); ++i) {
        text += PairText("QVX", i, "VCLK", "DCLK", m_qvxClockInfo[i]);
    }
    return text;
}

bool CVarrowWattmodeTable::ReadOverrideFile(const char* path)
{
    return ReadOverrideTextFile(path != nullptr ? path : m_overrideFileName).has_value() &&
           m_pTable != nullptr;
}

bool CVarrowWattmodeTable::ReadOverrideFile2(const char* path)
{
    return ReadOverrideFile(path);
}

// Blocks up to the "[VDDC" title, whose header words it takes.
bool CVarrowWattmodeTable::ReadClockBlocks(OverrideScanner& scanner, OverrideFile* file)
{
    const std::uint32_t clockCount = m_pTable[HeaderWord(kClockArrayOffset)];
    for (;;) {
        const std::string title(scanner.Word());
        const bool header = scanner.Words(1);
        const std::optional<std::uint32_t> index = scanner.Number();
        if (!header || !scanner.Words(1)) {
            return false;
        }
        if (title == "[VDDC") {
            return true;
        }
        OverrideFile::ClockBlock block{index.value_or(clockCount), 0, 0, 0, 0};
        for (const auto& [field, limit] : {std::pair{&block.engineClock, kClockLimit},
                                           {&block.memoryClock, kClockLimit},
                                           {&block.gen, kByteLimit},
                                           {&block.lanes, kVoltageLimit}}) {
            const std::optional<std::uint32_t> value = scanner.Line(3);
            if (!value || *value > limit) {
                return false;
            }
            *field = *value;
        }
        if (block.index >= clockCount) {
            return false;
        }
        file->blocks.push_back(block);
    }
}

// The plain VDDC rows (one number per table that has records) and the VDDCI rows, no more rows
// than records.
bool CVarrowWattmodeTable::ReadDependencyRows(OverrideScanner& scanner, OverrideFile* file)
{
    if (!scanner.Words(kVddcTitles)) {
        return false;
    }
    const std::array<std::pair<const Records*, std::uint32_t>, 6> columns = {{
        {&m_vddcSclkTable, kClockLimit},
        {&m_vddcMclkTable, kClockLimit},
        {&m_qvnLimitTable, LastIndex(m_qvnClockInfo.size())},
        {&m_qvxLimitTable, LastIndex(m_qvxClockInfo.size())},
        {&m_samuClockArray, kClockLimit},
        {&m_acpClockArray, kClockLimit},
    }};
    while (const std::optional<std::uint32_t> vddc = scanner.Number()) {
        std::array<std::uint32_t, 7> row{*vddc};
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].first->empty()) {
                continue;
            }
            const std::optional<std::uint32_t> value = scanner.Number();
            if (!value || *value > columns[i].second) {
                return false;
            }
            row[i + 1] = *value;
        }
        if (*vddc > kVoltageLimit || file->vddcRows.size() == m_vddcSclkTable.size()) {
            return false;
        }
        file->vddcRows.push_back(row);
    }
    if (file->vddcRows.size() != m_vddcSclkTable.size() || !scanner.Words(kVddciHeading)) {
        return false;
    }
    while (const std::optional<std::uint32_t> vddci = scanner.Number()) {
        const std::optional<std::uint32_t> clock = scanner.Number();
        if (*vddci > kVoltageLimit || !clock || *clock > kClockLimit ||
            file->vddciRows.size() == m_vddciMclkTable.size()) {
            return false;
        }
        file->vddciRows.push_back({*vddci, *clock});
    }
    return file->vddciRows.size() == m_vddciMclkTable.size();
}

// The QVN pairs up to the "[QVX" title, then the QVX pairs to the end of the text.
bool CVarrowWattmodeTable::ReadClockPairs(OverrideScanner& scanner, OverrideFile* file)
{
    if (!scanner.Words(kQvnHeading)) {
        return false;
    }
    std::vector<OverrideFile::Pair>* pairs = &file->qvnPairs;
    const Records* records = &m_qvnClockInfo;
    while (!scanner.AtEnd()) {
        const std::string title(scanner.Word());
        const bool header = scanner.Words(2);
        const std::optional<std::uint32_t> index = scanner.Number();
        if (!header || !scanner.Words(1)) {
            return false;
        }
        if (title == "[QVX" && pairs == &file->qvnPairs) {
            pairs = &file->qvxPairs;
            records = &m_qvxClockInfo;
            continue;
        }
        const std::optional<std::uint32_t> first = scanner.Line(2);
        const std::optional<std::uint32_t> second = scanner.Line(2);
        if (!index || *index >= records->size() || !first || *first > kClockLimit || !second ||
            *second > kClockLimit) {
            return false;
        }
        pairs->push_back({*index, *first, *second});
    }
    return pairs == &file->qvxPairs;
}

bool CVarrowWattmodeTable::ReadOverrideTail(OverrideScanner& scanner, OverrideFile* file)
{
    return ReadClockBlocks(scanner, file) && ReadDependencyRows(scanner, file) &&
           ReadClockPairs(scanner, file) && !scanner.Spoiled();
}

bool CVarrowWattmodeTable::RowsAreRecords() const
{
    const auto ascending = [](const Records& records, std::uint32_t voltageAt) {
        for (std::size_t i = 1; i < records.size(); ++i) {
            if (Word(records[i - 1] + voltageAt) >= Word(records[i] + voltageAt)) {
                return false;
            }
        }
        return true;
    };
    const auto sameVoltages = [this](const Records& records, std::uint32_t voltageAt) {
        if (records.empty()) {
            return true;
        }
        if (records.size() != m_vddcSclkTable.size()) {
            return false;
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (Word(records[i] + voltageAt) != Word(m_vddcSclkTable[i] + kRecordVoltage)) {
                return false;
            }
        }
        return true;
    };
    return ascending(m_vddcSclkTable, kRecordVoltage) &&
           ascending(m_vddciMclkTable, kRecordVoltage) &&
           sameVoltages(m_vddcMclkTable, kRecordVoltage) && sameVoltages(m_qvnLimitTable, 0) &&
           sameVoltages(m_qvxLimitTable, 0) && sameVoltages(m_samuClockArray, 0) &&
           sameVoltages(m_acpClockArray, 0);
}

void CVarrowWattmodeTable::ApplyClockBlocks(const OverrideFile& file)
{
    for (const OverrideFile::ClockBlock& block : file.blocks) {
        for (const WattmodeStateEntry& entry : m_entries) {
            if (entry.ClockArrayIndex != block.index) {
                continue;
            }
            std::uint8_t* record = m_pTable.get() + entry.ClockInfoEntryOffset;
            StoreClock(record + kEngineClock, block.engineClock);
            StoreClock(record + kMemoryClock, block.memoryClock);
            record[kPCIEGeneration] = static_cast<std::uint8_t>(block.gen);
            StoreWord(record + kPCIELanes, block.lanes);
            Debug() << "Clock Info [" << block.index << "]:"
                    << " ENG = " << static_cast<float>(block.engineClock) / 100.0f
                    << " MEM = " << static_cast<float>(block.memoryClock) / 100.0f
                    << " PCIE Gen = " << block.gen << " PCIE Lane = " << block.lanes << std::endl;
        }
    }
}

void CVarrowWattmodeTable::ApplyDependencyRows(const OverrideFile& file)
{
    for (std::size_t i = 0; i < file.vddcRows.size(); ++i) {
        const std::array<std::uint32_t, 7>& row = file.vddcRows[i];
        const auto store = [&](const Records& records, std::uint32_t voltageAt,
                               const std::function<void(std::uint8_t*)>& field) {
            if (i < records.size()) {
                StoreWord(records[i] + voltageAt, row[0]);
                field(records[i]);
            }
        };
        store(m_vddcSclkTable, kRecordVoltage, [&](std::uint8_t* r) { StoreClock(r, row[1]); });
        store(m_vddcMclkTable, kRecordVoltage, [&](std::uint8_t* r) { StoreClock(r, row[2]); });
        const auto index = [](std::uint32_t value) {
            return [value](std::uint8_t* r) { r[kLimitIndex] = static_cast<std::uint8_t>(value); };
        };
        store(m_qvnLimitTable, 0, index(row[3]));
        store(m_qvxLimitTable, 0, index(row[4]));
        store(m_samuClockArray, 0, [&](std::uint8_t* r) { StoreClock(r + kMMClock, row[5]); });
        store(m_acpClockArray, 0, [&](std::uint8_t* r) { StoreClock(r + kMMClock, row[6]); });
    }
    for (std::size_t i = 0; i < file.vddciRows.size(); ++i) {
        StoreWord(m_vddciMclkTable[i] + kRecordVoltage, file.vddciRows[i][0]);
        StoreClock(m_vddciMclkTable[i] + kRecordClock, file.vddciRows[i][1]);
    }
    for (const auto& [pairs, records] :
         {std::pair{&file.qvnPairs, &m_qvnClockInfo}, {&file.qvxPairs, &m_qvxClockInfo}}) {
        for (const OverrideFile::Pair& pair : *pairs) {
            StoreClock((*records)[pair.index], pair.first);
            StoreClock((*records)[pair.index] + kSecondClock, pair.second);
        }
    }
}

bool CVarrowWattmodeTable::OverrideWMTable(const char* path)
{
    const std::string file = path != nullptr ? path : m_overrideFileName;
    const std::optional<std::string> text = OverrideFileText(file);
    if (!text) {
        return false;
    }
    if (!RowsAreRecords()) {
        Line(Error(),
             "::OverrideWMTable() - the dependency tables do not hold one record per "
             "voltage in ascending order")
            << std::endl;
        return false;
    }
    Debug() << "Overriding wattmode table with the following values:" << std::endl;
    OverrideScanner scanner(*text);
    OverrideFile read;
    if (!ReadOverrideIndices(scanner, &read.indices) || !ReadOverrideTail(scanner, &read)) {
        Line(Error(), "::OverrideWMTable() - ")
            << file << " refused: a line does not read or names no record of its table"
            << std::endl;
        return false;
    }
    ApplyOverrideIndices(read.indices);
    ApplyClockBlocks(read);
    ApplyDependencyRows(read);
    WriteBackDependencyTables();
    return true;
}
