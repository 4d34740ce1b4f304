// Edits of the Gorvale power-state table: level fields, the ULV records' repair and the
// rebuilds that grow the clock-info array or append a state.
#include <algorithm>
#include <array>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/device/wattmode_table_rebuild.h"
#include "pravik/families/gorvale/gv_wattmode_table.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kMaxCount = 0xFF;
constexpr std::uint32_t kClockPairSize = 6;

// The extended header's two blocks: clock pairs, their limits and a state table at byte 10;
// clock pairs and their limits at byte 12.
constexpr std::array<ExtendedBlockKind, 2> kBlockKinds = {{
    {10, kClockPairSize, true, true, "first"},
    {12, kClockPairSize, true, false, "second"},
}};

bool Ordinary(const WattmodeStateEntry& entry)
{
    return entry.BootState == 0 && entry.ULVState == 0;
}

}  // namespace

// What a rebuild adds: copies of one mode's records, or a new state of its own records.
struct CGVWattmodeTable::Rebuild {
    std::vector<const WattmodeStateEntry*> duplicated;  // the mode's levels, in list order
    const std::uint8_t* nonClock = nullptr;             // the appended state's, or null
    const std::uint8_t* clockInfos = nullptr;           // 16 bytes apart
    std::uint32_t levels = 0;
    // Clock-info records copied: up to the highest one a level uses, those above it dropped.
    std::uint32_t copied = 0;
    std::vector<ExtendedBlock> blocks;  // moved along

    bool Appends() const { return nonClock != nullptr; }
    std::uint32_t AddedRecords() const
    {
        return Appends() ? levels : static_cast<std::uint32_t>(duplicated.size());
    }
};

bool CGVWattmodeTable::SetLevelField(const char* operation, std::uint32_t mode, std::uint32_t level,
                                     std::uint32_t value,
                                     const std::function<void(std::uint8_t*)>& store)
{
    std::uint8_t* record = FindStateById(mode, level);
    if (record == nullptr) {
        Line(Error(), "::") << operation << "() mode = " << mode << ", state = " << level
                            << ", clock info not found." << std::endl;
        return false;
    }
    store(record);
    Line(Debug(), "::") << operation << "() mode = " << mode << ", state = " << level
                        << ", value = " << value << std::endl;
    return true;
}

bool CGVWattmodeTable::SetLevelClock(const char* operation, std::uint32_t mode, std::uint32_t level,
                                     std::uint32_t field, std::uint32_t clock)
{
    std::uint32_t old = 0;
    if (!SetLevelField(operation, mode, level, clock, [&old, field, clock](std::uint8_t* record) {
            old = Clock(record + field);
            StoreClock(record + field, clock);
        })) {
        return false;
    }
    FollowLevelClock(field, old, clock);
    return true;
}

bool CGVWattmodeTable::SetEngineClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock)
{
    return SetLevelClock("SetEngineClock", mode, level, kEngineClock, clock);
}

bool CGVWattmodeTable::SetMemoryClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock)
{
    return SetLevelClock("SetMemoryClock", mode, level, kMemoryClock, clock);
}

bool CGVWattmodeTable::SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc)
{
    return SetLevelField("SetVDDC", mode, level, vddc,
                         [vddc](std::uint8_t* record) { StoreWord(record + kVddc, vddc); });
}

bool CGVWattmodeTable::SetVDDCI(std::uint32_t mode, std::uint32_t level, std::uint16_t vddci)
{
    return FindStateById(mode, level) != nullptr &&
           SetLevelField("SetVDDCI", mode, level, vddci,
                         [vddci](std::uint8_t* record) { StoreWord(record + kVddci, vddci); });
}

bool CGVWattmodeTable::SetInEntries(const char* operation, const std::string& opening,
                                    const std::function<bool(const WattmodeStateEntry&)>& filter,
                                    const std::function<void(std::uint8_t*)>& store)
{
    Line(Debug(), "::") << operation << opening << std::endl;
    if (!GetCrossReferencedMode()) {
        Line(Error(), "::") << operation
                            << "() Cannot modify clock info entry. Failed to fix cross reference."
                            << std::endl;
        return false;
    }
    for (const WattmodeStateEntry& entry : m_entries) {
        if (filter(entry)) {
            Line(Debug(), "::") << operation
                                << "() ulClockInfoEntryOffset = " << entry.ClockInfoEntryOffset
                                << std::endl;
            store(m_pTable.get() + entry.ClockInfoEntryOffset);
        }
    }
    return true;
}

bool CGVWattmodeTable::SetInOrdinaryLevels(const char* operation, const char* valueText,
                                           std::uint32_t value,
                                           const std::function<void(std::uint8_t*)>& store)
{
    return SetInEntries(operation, valueText + std::to_string(value), Ordinary, store);
}

bool CGVWattmodeTable::SetOrdinaryClocks(const char* operation, std::uint32_t field,
                                         std::uint32_t clock)
{
    if (!SetInOrdinaryLevels(
            operation, "(), clock = ", clock,
            [field, clock](std::uint8_t* record) { StoreClock(record + field, clock); })) {
        return false;
    }
    FollowOrdinaryClocks(field, clock);
    return true;
}

bool CGVWattmodeTable::SetEngineClockAll(std::uint32_t clock)
{
    return SetOrdinaryClocks("SetEngineClockAll", kEngineClock, clock);
}

bool CGVWattmodeTable::SetMemoryClockAll(std::uint32_t clock)
{
    return SetOrdinaryClocks("SetMemoryClockAll", kMemoryClock, clock);
}

bool CGVWattmodeTable::SetVDDCAll(std::uint16_t vddc)
{
    return SetInOrdinaryLevels("SetVDDCAll", "(), vddc = ", vddc,
                               [vddc](std::uint8_t* record) { StoreWord(record + kVddc, vddc); });
}

bool CGVWattmodeTable::SetVDDCIAll(std::uint16_t vddci)
{
    return m_formatRevision >= kVddciFormatRevision &&
           SetInOrdinaryLevels("SetVDDCIAll", "(), vddc = ", vddci, [vddci](std::uint8_t* record) {
               StoreWord(record + kVddci, vddci);
           });
}

bool CGVWattmodeTable::SetPCIEGen(std::uint32_t mode, std::uint32_t gen)
{
    const auto code = static_cast<std::uint8_t>(gen);
    const std::uint32_t byte = PCIEGenByte();
    return SetInEntries(
        "SetPCIEGen",
        "(" + std::to_string(mode) + ") , pcieGen = " + std::to_string(unsigned{code}),
        [mode](const WattmodeStateEntry& entry) { return entry.StateIndex == mode; },
        [code, byte](std::uint8_t* record) { record[byte] = code; });
}

bool CGVWattmodeTable::SetPCIEGenAll(std::uint32_t gen)
{
    const auto code = static_cast<std::uint8_t>(gen);
    const std::uint32_t byte = PCIEGenByte();
    return SetInEntries(
        "SetPCIEGenAll", "( ) , pcieGen = " + std::to_string(unsigned{code}),
        [](const WattmodeStateEntry& entry) { return entry.ULVState == 0; },
        [code, byte](std::uint8_t* record) { record[byte] = code; });
}

bool CGVWattmodeTable::SetFlagInAllClockInfo(std::uint32_t /*flag*/, bool /*set*/)
{
    Line(Warning(), "::SetFlagInAllClockInfo() not supported.") << std::endl;
    return false;
}

bool CGVWattmodeTable::GetFlagSetInAnyClockInfo(std::uint32_t /*flag*/, bool* /*found*/)
{
    Line(Warning(), "::GetFlagSetInAnyClockInfo() not supported.") << std::endl;
    return false;
}

const WattmodeStateEntry* CGVWattmodeTable::CrossReferencedEntry() const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [this](const auto& e) {
        return e.ULVState == 0 && (m_ulvClockMask >> (e.ClockArrayIndex % 32) & 1) != 0;
    });
    return found != m_entries.end() ? &*found : nullptr;
}

bool CGVWattmodeTable::GetCrossReferencedMode()
{
    const WattmodeStateEntry* shared = CrossReferencedEntry();
    if (shared == nullptr) {
        return true;
    }
    Line(Warning(), "::GetCrossReferencedMode() : Cross referenced entry : ")
        << shared->ClockArrayIndex << std::endl;
    const auto ulv = std::find_if(m_entries.begin(), m_entries.end(),
                                  [](const auto& entry) { return entry.ULVState != 0; });
    if (ulv == m_entries.end()) {
        Line(Error(), "::GetCrossReferencedMode() : Unfixable cross referenced entry : ")
            << shared->ClockArrayIndex << std::endl;
        return false;
    }
    if (!DuplicateClockInfos(ulv->StateIndex)) {
        return false;
    }
    if (const WattmodeStateEntry* still = CrossReferencedEntry()) {
        Line(Error(), "::GetCrossReferencedMode() : After fix still cross referenced entry : ")
            << still->ClockArrayIndex << std::endl;
        return false;
    }
    return true;
}

bool CGVWattmodeTable::DuplicateClockInfos(std::uint32_t mode)
{
    std::uint16_t levels = 0;
    if (!GetNumDPMStates(mode, &levels)) {
        Line(Debug(), "::DuplicateClockInfos - failure in GetNumDPMLevels() for WM state ")
            << mode << std::endl;
        return false;
    }
    Rebuild additions;
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.StateIndex == mode) {
            additions.duplicated.push_back(&entry);
        }
    }
    return RebuildTable(additions);
}

bool CGVWattmodeTable::AppendState(const std::uint8_t* nonClock, const std::uint8_t* clockInfos,
                                   std::uint32_t levels)
{
    if (m_pTable == nullptr || nonClock == nullptr || clockInfos == nullptr || levels == 0) {
        Line(Debug(), "::AppendState - no table or no records to append") << std::endl;
        return false;
    }
    Rebuild additions;
    additions.nonClock = nonClock;
    additions.clockInfos = clockInfos;
    additions.levels = levels;
    return RebuildTable(additions);
}

bool CGVWattmodeTable::MovableExtendedBlocks(const std::uint8_t* table,
                                             std::vector<ExtendedBlock>* blocks)
{
    return MovableBlocks(table, kBlockKinds, blocks);
}

bool CGVWattmodeTable::RebuildFits(Rebuild& additions)
{
    const std::uint8_t* old = m_pTable.get();
    const std::uint32_t more = additions.Appends() ? 1 : 0;
    std::string problem;
    if (Word(old + kStructureSize) != m_tableSize ||
        !CheckTableLayout(old, m_tableSize, &problem)) {
        Line(Debug(), "::RebuildTable - the table no longer holds together: ")
            << problem << std::endl;
        return false;
    }
    for (std::uint32_t mode = 0; mode < m_numWMModes; ++mode) {
        if (FindStateEntry(mode, old) == nullptr) {
            Line(Debug(), "::RebuildTable - mode ") << mode << " has no state record" << std::endl;
            return false;
        }
    }
    if (additions.copied > old[HeaderWord(kClockArrayOffset)] ||
        additions.copied + additions.AddedRecords() > kMaxCount ||
        old[HeaderWord(kStateArrayOffset)] + more > kMaxCount ||
        old[HeaderWord(kNonClockArrayOffset)] + more > kMaxCount) {
        Line(Debug(), "::RebuildTable - the arrays cannot be indexed after the rebuild")
            << std::endl;
        return false;
    }
    if (!MovableExtendedBlocks(old, &additions.blocks)) {
        Line(Debug(), "::RebuildTable - the extended header's blocks cannot be moved") << std::endl;
        return false;
    }
    return true;
}

std::uint32_t CGVWattmodeTable::GrowStateArray(GrownTable& grown, const Rebuild& additions)
{
    const std::uint8_t* old = m_pTable.get();
    const std::uint32_t stateArray = grown.Position();
    grown.Byte(static_cast<std::uint8_t>(old[HeaderWord(kStateArrayOffset)] +
                                         (additions.Appends() ? 1 : 0)));
    std::vector<std::uint32_t> statePositions;
    for (std::uint32_t mode = 0; mode < m_numWMModes; ++mode) {
        const std::uint8_t* state = FindStateEntry(mode, old);
        statePositions.push_back(grown.Position());
        grown.Copy(static_cast<std::uint32_t>(state - old),
                   2 + std::max<std::uint32_t>(state[0], 1));
    }
    for (std::uint32_t k = 0; k < additions.duplicated.size(); ++k) {
        const WattmodeStateEntry& entry = *additions.duplicated[k];
        grown.At(statePositions[entry.StateIndex] + 2 + entry.DPMState) =
            static_cast<std::uint8_t>(additions.copied + k);
    }
    if (additions.Appends()) {
        grown.Byte(static_cast<std::uint8_t>(additions.levels));
        grown.Byte(old[HeaderWord(kNonClockArrayOffset)]);
        for (std::uint32_t i = 0; i < additions.levels; ++i) {
            grown.Byte(static_cast<std::uint8_t>(additions.copied + i));
        }
    }
    return stateArray;
}

std::uint32_t CGVWattmodeTable::GrowClockArray(GrownTable& grown, const Rebuild& additions)
{
    const std::uint32_t oldClocks = HeaderWord(kClockArrayOffset);
    const std::uint32_t clockSize = m_pTable[oldClocks + 1];
    const std::uint32_t clockArray = grown.Position();
    grown.Byte(static_cast<std::uint8_t>(additions.copied + additions.AddedRecords()));
    grown.Byte(static_cast<std::uint8_t>(clockSize));
    grown.Copy(oldClocks + kArrayHeader, additions.copied * clockSize);
    for (const WattmodeStateEntry* entry : additions.duplicated) {
        grown.Copy(entry->ClockInfoEntryOffset, clockSize);
    }
    for (std::uint32_t i = 0; i < (additions.Appends() ? additions.levels : 0); ++i) {
        grown.Append(additions.clockInfos + kClockRecordSize * i,
                     std::min(clockSize, kClockRecordSize), clockSize);
    }
    return clockArray;
}

std::uint32_t CGVWattmodeTable::GrowNonClockArray(GrownTable& grown, const Rebuild& additions)
{
    const std::uint32_t oldNonClocks = HeaderWord(kNonClockArrayOffset);
    const std::uint32_t count = m_pTable[oldNonClocks];
    const std::uint32_t entrySize = m_pTable[oldNonClocks + 1];
    const std::uint32_t nonClockArray = grown.Position();
    grown.Byte(static_cast<std::uint8_t>(count + (additions.Appends() ? 1 : 0)));
    grown.Byte(static_cast<std::uint8_t>(entrySize));
    grown.Copy(oldNonClocks + kArrayHeader, count * kNonClockRecordSize);
    if (additions.Appends()) {
        grown.Append(additions.nonClock, std::min(entrySize, kNonClockRecordSize),
                     kNonClockRecordSize);
    }
    return nonClockArray;
}

bool CGVWattmodeTable::RebuildTable(Rebuild& additions)
{
    for (const WattmodeStateEntry& entry : m_entries) {
        additions.copied = std::max<std::uint32_t>(additions.copied, entry.ClockArrayIndex + 1u);
    }
    if (!RebuildFits(additions)) {
        return false;
    }
    try {
        GrownTable grown(m_pTable.get(), m_tableSize);
        grown.Copy(0, HeaderWord(kHeaderSize));
        const std::uint32_t stateArray = GrowStateArray(grown, additions);
        const std::uint32_t clockArray = GrowClockArray(grown, additions);
        const std::uint32_t nonClockArray = GrowNonClockArray(grown, additions);
        if (!grown.Finish(stateArray, clockArray, nonClockArray, additions.blocks)) {
            Line(Debug(), "::RebuildTable - the grown table does not fit") << std::endl;
            return false;
        }
        return ImportWattmodeTable(grown.Data());
    } catch (const std::bad_alloc&) {
        Line(Debug(), additions.Appends() ? "::AppendState - memory allocation failed"
                                          : "::DuplicateClockInfos - memory allocation failed")
            << std::endl;
        return false;
    }
}
