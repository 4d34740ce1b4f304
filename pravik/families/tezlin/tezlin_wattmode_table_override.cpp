// The text override file of the Tezlin power-state table: written from the copy, its VDDC
// indexes checked, then read whole in the file's word order (numbers as formatted reads take
// them) and applied to the copy.
#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_override_text.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/tezlin/tezlin_wattmode_table.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kClockLimit = 0xFFFFFF;
constexpr std::uint32_t kWordLimit = 0xFFFF;
constexpr std::uint32_t kByteLimit = 0xFF;
// "table]" of the dependency text's title, which its number read leaves, and the 11 column
// titles.
constexpr unsigned kVddcHeading = 12;
constexpr unsigned kQvnHeading = 4;
// A VDDC row: the VDDC index, the QVN and QVX clock-info indexes, the SAMU and ACP clocks.
constexpr std::size_t kRowColumns = 5;
constexpr std::array<std::uint32_t, kRowColumns> kRowLimits = {kByteLimit, kByteLimit, kByteLimit,
                                                               kClockLimit, kClockLimit};

bool Fits(const std::optional<std::uint32_t>& value, std::uint32_t limit)
{
    return value.has_value() && *value <= limit;
}

}  // namespace

// Every number of the file past the mode section, as read.
struct CTezlinWattmodeTable::OverrideFile {
    std::vector<OverrideLevelIndex> indices;
    struct ClockRecord {
        std::uint32_t index;
        std::uint32_t engineClock;
        std::uint32_t vddcIndex;
        std::uint32_t tdpLimit;
    };
    std::vector<ClockRecord> records;
    // A row's columns; none for a "-".
    std::vector<std::array<std::optional<std::uint32_t>, kRowColumns>> rows;
    struct Clocks {
        std::uint32_t index;
        std::uint32_t first;
        std::uint32_t second;
    };
    std::vector<Clocks> qvnClocks;
    std::vector<Clocks> qvxClocks;
};

std::string CTezlinWattmodeTable::OverrideText()
{
    std::string text = OverrideModeText() + ApuClockArrayText({"VDDCIndex", "TDPLimit"});
    text += "[VDDC dependency table]" + VddcDependencyText(false) + "\n\n";
    text += "[QVN Clock Info table]\n";
    for (std::uint32_t i = 0; i < m_qvnClockInfo.size(); ++i) {
        text += "[QVN Clock Array " + std::to_string(i) +
                "]\nECLK = " + std::to_string(Clock(m_qvnClockInfo[i])) + "\n\n";
    }
    text += "\n[QVX Clock Info table]\n";
    for (std::uint32_t i = 0; i < m_qvxClockInfo.size(); ++i) {
        text += "[QVX Clock Array " + std::to_string(i) +
                "]\nVCLK = " + std::to_string(Clock(m_qvxClockInfo[i])) +
                "\nDCLK = " + std::to_string(Clock(m_qvxClockInfo[i] + kSecondClock)) + "\n\n";
    }
    return text;
}

bool CTezlinWattmodeTable::ReadOverrideFile(const char* path)
{
    const std::optional<std::string> text =
        ReadOverrideTextFile(path != nullptr ? path : m_overrideFileName);
    if (!text) {
        return false;
    }
    std::vector<std::uint32_t> list;
    GetVDDCList(list);
    if (m_pTable == nullptr || m_entries.empty()) {
        return false;
    }
    OverrideScanner scanner(*text);
    OverrideFile read;
    if (!ReadOverrideIndices(scanner, &read.indices) || !ReadClockRecords(scanner, &read) ||
        scanner.Spoiled()) {
        return false;
    }
    const std::uint32_t clockCount = m_pTable[HeaderWord(kClockArrayOffset)];
    return std::all_of(read.records.begin(), read.records.end(), [&](const auto& record) {
        return std::find(list.begin(), list.end(), record.vddcIndex) != list.end() ||
               (record.index < clockCount &&
                m_pTable[VariableClockInfoOffset(record.index) + kVddcIndex] == record.vddcIndex);
    });
}

// Blocks up to the "[VDDC" title; false at a block whose lines do not read or fit.
bool CTezlinWattmodeTable::ReadClockRecords(OverrideScanner& scanner, OverrideFile* file)
{
    while (!scanner.AtEnd()) {
        const std::string title(scanner.Word());
        scanner.Words(1);
        const std::optional<std::uint32_t> index = scanner.Number();
        if (index) {
            scanner.Words(1);
        }
        if (title == "[VDDC") {
            return ReadVddcRows(scanner, file);
        }
        const std::optional<std::uint32_t> clock = scanner.Line(3);
        const std::optional<std::uint32_t> vddc = scanner.Line(2);
        const std::optional<std::uint32_t> tdp = scanner.Line(2);
        if (!index || !Fits(clock, kClockLimit) || !Fits(vddc, kByteLimit) ||
            !Fits(tdp, kWordLimit)) {
            return false;
        }
        file->records.push_back({*index, *clock, *vddc, *tdp});
    }
    return true;
}

// Rows of five columns up to the first word that is neither a number nor a "-".
bool CTezlinWattmodeTable::ReadVddcRows(OverrideScanner& scanner, OverrideFile* file)
{
    if (!scanner.Words(kVddcHeading)) {
        return true;
    }
    for (;;) {
        std::array<std::optional<std::uint32_t>, kRowColumns> row;
        std::size_t read = 0;
        for (; read < kRowColumns; ++read) {
            row[read] = scanner.Number();
            if (!row[read] ? !scanner.Skip("-") : *row[read] > kRowLimits[read]) {
                break;
            }
        }
        if (read == 0 && !row[0]) {
            return ReadQvnClocks(scanner, file);
        }
        if (read < kRowColumns || !row[0]) {
            return false;
        }
        file->rows.push_back(row);
    }
}

// The QVN clocks up to the "[QVX" title.
bool CTezlinWattmodeTable::ReadQvnClocks(OverrideScanner& scanner, OverrideFile* file)
{
    scanner.Words(kQvnHeading);
    while (!scanner.AtEnd()) {
        const std::string title(scanner.Word());
        scanner.Words(2);
        const std::optional<std::uint32_t> index = scanner.Number();
        if (title == "[QVX" && !index) {
            scanner.Words(1);
            return ReadQvxClocks(scanner, file);
        }
        const std::optional<std::uint32_t> eclk = scanner.Words(1) ? scanner.Line(2) : std::nullopt;
        if (!index || !Fits(eclk, kClockLimit)) {
            return false;
        }
        file->qvnClocks.push_back({*index, *eclk, 0});
    }
    return true;
}

// The QVX clocks to the end of the file.
bool CTezlinWattmodeTable::ReadQvxClocks(OverrideScanner& scanner, OverrideFile* file)
{
    while (!scanner.AtEnd()) {
        const std::optional<std::uint32_t> index = scanner.Line(3);
        const bool closed = scanner.Words(1);
        const std::optional<std::uint32_t> vclk = scanner.Line(2);
        const std::optional<std::uint32_t> dclk = scanner.Line(2);
        if (!index || !closed || !Fits(vclk, kClockLimit) || !Fits(dclk, kClockLimit)) {
            return false;
        }
        file->qvxClocks.push_back({*index, *vclk, *dclk});
    }
    return true;
}

void CTezlinWattmodeTable::ApplyClockRecords(const OverrideFile& file)
{
    for (const OverrideFile::ClockRecord& block : file.records) {
        for (const WattmodeStateEntry& entry : m_entries) {
            if (entry.ClockArrayIndex != block.index) {
                continue;
            }
            std::uint8_t* record = m_pTable.get() + entry.ClockInfoEntryOffset;
            StoreClock(record + kEngineClock, block.engineClock);
            record[kVddcIndex] = static_cast<std::uint8_t>(block.vddcIndex);
            StoreWord(record + kTdpLimit, block.tdpLimit);
            Debug() << "Clock Info [" << block.index << "]:"
                    << " ENG = " << block.engineClock / 100.0 << " VDDCIndex = " << block.vddcIndex
                    << std::endl;
            Debug() << " TDPLimit = " << block.tdpLimit << std::endl;
        }
    }
}

// A row's columns go to the first record of its VDDC index in each view.
void CTezlinWattmodeTable::ApplyVddcRows(const OverrideFile& file)
{
    for (const auto& row : file.rows) {
        const auto store = [&](const Records& records, std::size_t column, bool clock) {
            std::uint8_t* record = RecordOfVoltage(records, *row[0]);
            if (record == nullptr || !row[column]) {
                return;
            }
            if (clock) {
                StoreClock(record + kMMClock, *row[column]);
            } else {
                record[kLimitIndex] = static_cast<std::uint8_t>(*row[column]);
            }
        };
        store(m_qvnLimitTable, 1, false);
        store(m_qvxLimitTable, 2, false);
        store(m_samuClockArray, 3, true);
        store(m_acpClockArray, 4, true);
    }
}

void CTezlinWattmodeTable::ApplyClockPairs(const OverrideFile& file)
{
    for (const OverrideFile::Clocks& clocks : file.qvnClocks) {
        if (clocks.index < m_qvnClockInfo.size()) {
            StoreClock(m_qvnClockInfo[clocks.index], clocks.first);
        }
    }
    for (const OverrideFile::Clocks& clocks : file.qvxClocks) {
        if (clocks.index < m_qvxClockInfo.size()) {
            StoreClock(m_qvxClockInfo[clocks.index], clocks.first);
            StoreClock(m_qvxClockInfo[clocks.index] + kSecondClock, clocks.second);
        }
    }
}

bool CTezlinWattmodeTable::OverrideWMTable(const char* path)
{
    return ApplyOverrideFile(path, [this](OverrideScanner& scanner, const std::string& file) {
        OverrideFile read;
        if (!ReadOverrideIndices(scanner, &read.indices) || !ReadClockRecords(scanner, &read) ||
            scanner.Spoiled()) {
            Line(Error(), "::OverrideWMTable() - ")
                << file
                << " refused: a line does not read, does not fit its field or names no record"
                << std::endl;
            return false;
        }
        ApplyOverrideIndices(read.indices);
        ApplyClockRecords(read);
        ApplyVddcRows(read);
        ApplyClockPairs(read);
        WriteBackDependencyTables();
        return true;
    });
}
