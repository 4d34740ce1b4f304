// The power-state table's override files: the text dump of its clock records and its reader,
// and the raw table.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_override_text.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/platform/files.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kRawFileLimit = 0x40000;
constexpr std::uint32_t kVariableLevelsAt = 2;

}  // namespace

std::string CWattmodeTable::OverrideFlagsLine(std::uint32_t flags)
{
    char text[32];
    std::snprintf(text, sizeof text, "Flags = 0x%08x\n", flags);
    return text;
}

std::string CWattmodeTable::ApuClockArrayText(const ApuRecordLabels& labels) const
{
    constexpr std::uint32_t kApuVddcIndex = 3;
    constexpr std::uint32_t kApuTdpLimit = 4;  // u16
    std::string text;
    for (const WattmodeStateEntry* first : FirstEntryOfEachRecord()) {
        const std::uint8_t* record = m_pTable.get() + first->ClockInfoEntryOffset;
        text += "[CLOCK ARRAY " + std::to_string(first->ClockArrayIndex) + "]\n" +
                "Engine Clock = " + std::to_string(Clock(record + kEngineClock)) + "\n" +
                labels.vddcIndex + " = " + std::to_string(record[kApuVddcIndex]) + "\n" +
                labels.tdpLimit + " = " + std::to_string(Word(record + kApuTdpLimit)) + "\n\n";
    }
    return text;
}

std::string CWattmodeTable::OverrideBlockHead(std::uint32_t index, const std::uint8_t* record)
{
    return "[CLOCK ARRAY " + std::to_string(index) + "]\n" +
           "Engine Clock = " + std::to_string(Clock(record + kEngineClock)) + "\n" +
           "Memory Clock = " + std::to_string(Clock(record + kMemoryClock)) + "\n" +
           "VDDC = " + std::to_string(Word(record + kVddc)) + "\n";
}

void CWattmodeTable::StoreOverrideBlock(std::uint8_t* record, const OverrideClockBlock& block,
                                        bool withVddci)
{
    StoreClock(record + kEngineClock, block.engineClock);
    StoreClock(record + kMemoryClock, block.memoryClock);
    StoreWord(record + kVddc, block.vddc);
    if (withVddci) {
        StoreWord(record + kVddci, block.vddci);
    }
    StoreDword(record + kFlags, block.flags);
}

std::vector<const WattmodeStateEntry*> CWattmodeTable::FirstEntryOfEachRecord() const
{
    std::uint32_t highest = 0;
    for (const WattmodeStateEntry& entry : m_entries) {
        highest = std::max<std::uint32_t>(highest, entry.ClockArrayIndex);
    }
    std::vector<const WattmodeStateEntry*> firsts;
    for (std::uint32_t index = 0; index <= highest; ++index) {
        const auto first = std::find_if(m_entries.begin(), m_entries.end(), [index](const auto& e) {
            return e.ClockArrayIndex == index;
        });
        if (first != m_entries.end()) {
            firsts.push_back(&*first);
        }
    }
    return firsts;
}

std::string CWattmodeTable::OverrideModeText()
{
    std::string text;
    for (std::uint32_t mode = 0; mode < m_numWMModes; ++mode) {
        const std::uint8_t* state = FindStateEntry(mode, m_pTable.get());
        text += "[mode " + std::to_string(mode) + "]\n";
        for (std::uint32_t level = 0; level < state[0]; ++level) {
            text += "Clock Info Index [" + std::to_string(level) +
                    "] = " + std::to_string(state[kVariableLevelsAt + level]) + "\n";
        }
        text += "\n";
    }
    return text;
}

// "[mode m]" as two words around a number, "Clock Info Index [j] = i" as five words and a
// number.
void CWattmodeTable::SkipOverrideModes(OverrideScanner& scanner)
{
    for (std::uint32_t mode = 0; mode < m_numWMModes; ++mode) {
        scanner.Line(1);
        scanner.Words(1);
        for (std::uint32_t level = 0; level < FindStateEntry(mode, m_pTable.get())[0]; ++level) {
            scanner.Line(5);
        }
    }
}

std::optional<std::string> CWattmodeTable::OverrideFileText(const std::string& file)
{
    std::optional<std::string> text = ReadOverrideTextFile(file);
    if (!text) {
        Line(Error(), "::OverrideWMTable() - failed to open file : ") << file << std::endl;
        return std::nullopt;
    }
    if (m_pTable == nullptr) {
        return std::nullopt;
    }
    return text;
}

bool CWattmodeTable::ApplyOverrideFile(
    const char* path,
    const std::function<bool(wattmode::OverrideScanner&, const std::string&)>& apply)
{
    const std::string file = path != nullptr ? path : m_overrideFileName;
    const std::optional<std::string> text = OverrideFileText(file);
    if (!text) {
        return false;
    }
    Debug() << "Overriding wattmode table with the following values:" << std::endl;
    OverrideScanner scanner(*text);
    return apply(scanner, file);
}

std::string CWattmodeTable::OverrideText()
{
    const std::uint8_t* table = m_pTable.get();
    const std::uint32_t entrySize = table[kStateEntrySize];
    std::string text;
    for (std::uint32_t mode = 0; mode < m_numWMModes; ++mode) {
        const std::uint8_t* entry = table + HeaderWord(kStateArrayOffset) + mode * entrySize;
        text += "[mode " + std::to_string(mode) + "]\n";
        for (std::uint32_t level = 0; level + 1 < entrySize; ++level) {
            text += "Clock Info Offset [" + std::to_string(level) +
                    "] = " + std::to_string(entry[1 + level]) + "\n";
        }
        text += "\n";
    }
    for (const WattmodeStateEntry* first : FirstEntryOfEachRecord()) {
        const std::uint8_t* record = table + first->ClockInfoEntryOffset;
        text += OverrideBlockHead(first->ClockArrayIndex, record);
        if (table[kFormatRevision] > 4) {
            text += "VDDCI = " + std::to_string(Word(record + kVddci)) + "\n";
        }
        text += OverrideFlagsLine(Dword(record + kFlags)) + "\n";
    }
    return text;
}

bool CWattmodeTable::DumpWMTableForOverride(const char* path)
{
    const std::string file = path != nullptr ? path : m_overrideFileName;
    const std::string text = m_pTable != nullptr ? OverrideText() : std::string();
    std::string error;
    if (!pravik::platform::WriteWholeFile(file, text, &error)) {
        Line(Error(), "::DumpWMTableForOverride() - cannot write the file : ")
            << error << std::endl;
        return false;
    }
    return m_pTable != nullptr;
}

bool CWattmodeTable::ReadOverrideBlocks(const char* caller, const std::string& file,
                                        const std::string& text,
                                        std::vector<OverrideClockBlock>* blocks)
{
    std::string problem;
    if (ParseOverrideText(text, m_pTable[kFormatRevision] > 4, blocks, &problem)) {
        return true;
    }
    Line(Error(), "::") << caller << "() - " << file << " refused, " << problem << std::endl;
    return false;
}

// Whether each VDDC (or VDDCI) of the file's first blocks, one block per level of the table
// (the last block again when there are more levels), is in the list or one of the leakage ids.
bool CWattmodeTable::CheckOverrideVoltages(const char* caller, const char* path, bool vddci)
{
    const std::string file = path != nullptr ? path : m_overrideFileName;
    const std::optional<std::string> text = ReadOverrideTextFile(file);
    if (!text || m_pTable == nullptr) {
        return false;
    }
    std::vector<std::uint32_t> list;
    if (vddci) {
        GetVDDCIList(list);
        if (m_formatRevision < kVddciFormatRevision) {
            return true;
        }
    } else {
        GetVDDCList(list);
    }
    std::vector<OverrideClockBlock> blocks;
    if (!ReadOverrideBlocks(caller, file, *text, &blocks) || blocks.empty() || list.empty() ||
        m_entries.empty()) {
        return false;
    }
    const std::size_t tested = std::min(blocks.size(), m_entries.size());
    return std::all_of(
        blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(tested),
        [&](const OverrideClockBlock& block) {
            const std::uint32_t value = vddci ? block.vddci : block.vddc;
            const bool leakage = vddci ? IsLeakageId(value) : value == kFirstLeakageId;
            return leakage || std::find(list.begin(), list.end(), value) != list.end();
        });
}

bool CWattmodeTable::ReadOverrideFile(const char* path)
{
    return CheckOverrideVoltages("ReadOverrideFile", path, false);
}

bool CWattmodeTable::ReadOverrideFile2(const char* path)
{
    return CheckOverrideVoltages("ReadOverrideFile2", path, true);
}

bool CWattmodeTable::OverrideWMTable(const char* path)
{
    const std::string file = path != nullptr ? path : m_overrideFileName;
    const std::optional<std::string> text = OverrideFileText(file);
    std::vector<OverrideClockBlock> blocks;
    if (!text || !ReadOverrideBlocks("OverrideWMTable", file, *text, &blocks)) {
        return false;
    }
    const bool withVddci = m_pTable[kFormatRevision] > 4;
    Debug() << "Overriding wattmode table with the following values:" << std::endl;
    for (std::uint32_t index = 0; index < blocks.size(); ++index) {
        const OverrideClockBlock& block = blocks[index];
        for (const WattmodeStateEntry& entry : m_entries) {
            if (entry.ClockArrayIndex != index) {
                continue;
            }
            StoreOverrideBlock(m_pTable.get() + entry.ClockInfoEntryOffset, block, withVddci);
        }
        std::ostream& line = Line(Debug(), "state [") << index << "]:"
                                                      << " ENG = " << block.engineClock / 100.0f
                                                      << " MEM = " << block.memoryClock / 100.0f
                                                      << " VDDC = " << block.vddc / 1000.0f;
        if (withVddci) {
            line << " VDDCI = " << block.vddci / 1000.0f;
        }
        line << std::endl;
    }
    return true;
}

bool CWattmodeTable::DumpWMTableToBinFile(const char* path)
{
    const std::string file = path != nullptr ? path : "";
    std::string error;
    if (!pravik::platform::WriteWholeFile(
            file, std::span<const std::uint8_t>(GetTableData(), GetTableSize()), &error)) {
        Line(Error(), "::DumpWMTableToBinFile() - cannot write the file : ") << error << std::endl;
        return false;
    }
    return true;
}

bool CWattmodeTable::OverrideWMTableFromBinFile(const char* path, std::uint32_t /*reserved*/)
{
    const std::string file = path != nullptr ? path : "";
    pravik::platform::InputFile input;
    std::string error;
    if (!input.Open(file, pravik::platform::kNoSizeLimit, &error)) {
        Line(Error(), "::OverrideWMTableFromBinFile() - failed to open file : ")
            << error << std::endl;
        return false;
    }
    std::vector<char> buffer(kRawFileLimit, 0);
    const std::size_t count = input.Read(buffer);
    if (input.Failed()) {
        Line(Error(), "::OverrideWMTableFromBinFile() - failed to read file : ")
            << file << std::endl;
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.data());
    if (Word(bytes + kStructureSize) > count) {
        Line(Error(), "::OverrideWMTableFromBinFile() - the file's ")
            << count << " bytes hold no table of " << Word(bytes + kStructureSize) << " bytes"
            << std::endl;
        return false;
    }
    return ImportWattmodeTable(bytes);
}
