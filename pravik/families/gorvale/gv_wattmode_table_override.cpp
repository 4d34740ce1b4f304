// The text override file of the Gorvale power-state table: written from the copy, its voltages
// checked against the table's, read back into the copy.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_override_text.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/gorvale/gv_wattmode_table.h"

using namespace wattmode;

namespace {

// The six value lines of a clock block.
struct ClockBlock {
    OverrideClockBlock values;
    std::uint32_t gen = 0;
};

// The block's lines into block; a line that does not read keeps the value it had. False when
// one did not read.
bool ReadBlockValues(OverrideScanner& scanner, ClockBlock& block)
{
    bool whole = true;
    const auto read = [&](std::uint32_t& field, unsigned words, int base) {
        const std::optional<std::uint32_t> value = scanner.Line(words, base);
        whole = whole && value.has_value();
        field = value.value_or(field);
    };
    read(block.values.engineClock, 3, 10);
    read(block.values.memoryClock, 3, 10);
    read(block.values.vddc, 2, 10);
    read(block.values.vddci, 2, 10);
    read(block.gen, 3, 10);
    read(block.values.flags, 2, 16);
    return whole;
}

}  // namespace

std::string CGVWattmodeTable::OverrideText()
{
    std::string text = OverrideModeText();
    for (const WattmodeStateEntry* first : FirstEntryOfEachRecord()) {
        const std::uint8_t* record = m_pTable.get() + first->ClockInfoEntryOffset;
        text += OverrideBlockHead(first->ClockArrayIndex, record);
        text += "VDDCI = " + std::to_string(Word(record + kVddci)) + "\n";
        text += "PCIE Gen = " + std::to_string(record[kPCIEGen]) + "\n";
        text += OverrideFlagsLine(Dword(record + kFlags)) + "\n";
    }
    return text;
}

// Each entry's block in turn (past the file's last block the values last read again): its
// VDDC (VDDCI) in the table's list, or a leakage id while the list has any.
bool CGVWattmodeTable::CheckGorvaleVoltages(const char* path, bool vddci)
{
    const std::optional<std::string> text =
        ReadOverrideTextFile(path != nullptr ? path : m_overrideFileName);
    if (!text) {
        return false;
    }
    std::vector<std::uint32_t> list;
    if (vddci) {
        GetVDDCIList(list);
    } else {
        GetVDDCList(list);
    }
    if (m_pTable == nullptr || m_entries.empty()) {
        return false;
    }
    OverrideScanner scanner(*text);
    SkipOverrideModes(scanner);
    ClockBlock block;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        scanner.Words(3);
        ReadBlockValues(scanner, block);
        const std::uint32_t value = vddci ? block.values.vddci : block.values.vddc;
        const bool listed = std::find(list.begin(), list.end(), value) != list.end();
        if (!listed && (list.empty() || !IsLeakageId(value))) {
            return false;
        }
    }
    return !scanner.Spoiled();
}

bool CGVWattmodeTable::ReadOverrideFile(const char* path)
{
    return CheckGorvaleVoltages(path, false);
}

bool CGVWattmodeTable::ReadOverrideFile2(const char* path)
{
    return CheckGorvaleVoltages(path, true);
}

// A whole override file: the clock-info index of every level, then the blocks in file order.
struct CGVWattmodeTable::OverrideFile {
    std::vector<OverrideLevelIndex> indices;
    std::vector<std::pair<std::uint32_t, ClockBlock>> blocks;
};

bool CGVWattmodeTable::ReadOverrideIndices(OverrideScanner& scanner,
                                           std::vector<OverrideLevelIndex>* indices)
{
    const std::uint32_t clockCount = m_pTable[HeaderWord(kClockArrayOffset)];
    bool whole = true;
    for (std::uint32_t mode = 0; mode < m_numWMModes && whole; ++mode) {
        whole = scanner.Line(1).has_value() && scanner.Words(1);
        for (std::uint32_t level = 0; level < FindStateEntry(mode, m_pTable.get())[0] && whole;
             ++level) {
            const std::optional<std::uint32_t> index = scanner.Line(5);
            whole = index.has_value() && *index < clockCount;
            indices->push_back({mode, level, index.value_or(0)});
        }
    }
    return whole;
}

bool CGVWattmodeTable::ReadWholeOverride(const std::string& text, OverrideFile* file)
{
    OverrideScanner scanner(text);
    bool whole = ReadOverrideIndices(scanner, &file->indices);
    while (whole && scanner.Words(1)) {
        const std::optional<std::uint32_t> index = scanner.Line(1);
        ClockBlock block;
        whole = index.has_value() && scanner.Words(1) && ReadBlockValues(scanner, block);
        file->blocks.emplace_back(index.value_or(0), block);
    }
    return whole && !scanner.Spoiled();
}

void CGVWattmodeTable::ApplyOverrideIndices(const std::vector<OverrideLevelIndex>& indices)
{
    const std::uint32_t clockArray = HeaderWord(kClockArrayOffset);
    const std::uint32_t clockSize = m_pTable[clockArray + 1];
    for (const OverrideLevelIndex& level : indices) {
        for (WattmodeStateEntry& entry : m_entries) {
            if (entry.StateIndex != level.mode || entry.DPMState != level.level ||
                entry.ClockArrayIndex == level.index) {
                continue;
            }
            entry.ClockArrayIndex = static_cast<std::uint16_t>(level.index);
            entry.ClockInfoEntryOffset = level.index * clockSize + clockArray + kArrayHeader;
            const std::uint8_t* state = FindStateEntry(level.mode, m_pTable.get());
            m_pTable[static_cast<std::size_t>(state - m_pTable.get()) + 2 + level.level] =
                static_cast<std::uint8_t>(level.index);
        }
    }
}

void CGVWattmodeTable::ApplyOverrideBlocks(const OverrideFile& file)
{
    for (const auto& [index, block] : file.blocks) {
        for (const WattmodeStateEntry& entry : m_entries) {
            if (entry.ClockArrayIndex != index) {
                continue;
            }
            std::uint8_t* record = m_pTable.get() + entry.ClockInfoEntryOffset;
            StoreOverrideBlock(record, block.values, true);
            record[kPCIEGen] = static_cast<std::uint8_t>(block.gen);
            Debug() << "Clock Info [" << index << "]:"
                    << " ENG = " << static_cast<float>(Clock(record + kEngineClock)) / 100.0f
                    << " MEM = " << static_cast<float>(Clock(record + kMemoryClock)) / 100.0f
                    << " VDDC = " << static_cast<float>(Word(record + kVddc)) / 1000.0f
                    << " VDDCI = " << static_cast<float>(Word(record + kVddci)) / 1000.0f
                    << " PCIE Gen = " << unsigned{record[kPCIEGen]} << std::endl;
        }
    }
}

bool CGVWattmodeTable::OverrideWMTable(const char* path)
{
    const std::string file = path != nullptr ? path : m_overrideFileName;
    const std::optional<std::string> text = OverrideFileText(file);
    if (!text) {
        return false;
    }
    Debug() << "Overriding wattmode table with the following values:" << std::endl;
    OverrideFile read;
    if (!ReadWholeOverride(*text, &read)) {
        Line(Error(), "::OverrideWMTable() - ")
            << file << " refused: a line does not read or names no clock info record" << std::endl;
        return false;
    }
    ApplyOverrideIndices(read.indices);
    ApplyOverrideBlocks(read);
    return true;
}
