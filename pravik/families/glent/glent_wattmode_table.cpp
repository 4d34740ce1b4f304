/*
 * Reads and edits the engine clock and voltage index held in the clock-info records of an
 * in-memory power-state table. The per-level calls go through LevelRecord, which logs the request
 * and yields the record or null, so a getter turns a missing level into 0 and a setter into false.
 * The table-wide edits hand a small store function to SetInOrdinaryClockRecords, while the boot
 * patch and the voltage list walk m_entries and reach each record by its byte offset in m_pTable.
 * Edits change the table bytes in place, so later reads and texts show them.
 */
#include "pravik/families/glent/glent_wattmode_table.h"

#include <algorithm>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_table_layout.h"

using namespace wattmode;

namespace {

// The single-level edit, the table-wide edit and the boot patch share this, so they write the
// field alike. The pointer must be the start of a record inside the table.
void StoreEngineClock(std::uint8_t* record, std::uint32_t clock)
{
    StoreClock(record + kEngineClock, clock);
}

void StoreVddcIndex(std::uint8_t* record, std::uint32_t index)
{
    // The cast keeps the low byte: 0x0103 is stored as 3.
    record[CGlentWattmodeTable::kVddcIndex] = static_cast<std::uint8_t>(index);
}

}  // namespace

std::unique_ptr<CWattmodeTable> CGlentWattmodeTable::Clone()
{
    return CloneOf(*this);
}

const char* CGlentWattmodeTable::GetClassName()
{
    return "CGlentWattmodeTable";
}

std::uint32_t CGlentWattmodeTable::GetNonClockInfoVer()
{
    if (m_pTable == nullptr) {
        return 0;
    }
    const std::uint32_t size = VariableNonClockStride();
    // An entry size other than the two known ones gives 0, the same answer as having no table.
    return size == kShortNonClockSize ? 1 : size == kLongNonClockSize ? 2 : 0;
}

std::uint32_t CGlentWattmodeTable::GetClockInfoVDDC()
{
    // The stored byte comes back as it is: 7 is returned as 7 here, while GetVDDC turns it into 0.
    return ClockRecordInside(m_bootClockInfoOffset) ? m_pTable[m_bootClockInfoOffset + kVddcIndex]
                                                    : 0;
}

std::uint8_t* CGlentWattmodeTable::LevelRecord(const char* operation, std::uint32_t mode,
                                               std::uint32_t level)
{
    Line(Debug(), "::") << operation << "() mode = " << mode << ", state = " << level << std::endl;
    return FindStateById(mode, level);
}

std::uint32_t CGlentWattmodeTable::GetEngineClock(std::uint32_t mode, std::uint32_t level)
{
    const std::uint8_t* record = LevelRecord("GetEngineClock", mode, level);
    return record != nullptr ? Clock(record + kEngineClock) : 0;
}

std::uint32_t CGlentWattmodeTable::GetVDDC(std::uint32_t mode, std::uint32_t level)
{
    const std::uint8_t* record = LevelRecord("GetVDDC", mode, level);
    // A result of 0 can mean a missing level, a stored index of 0 or one past the last level.
    return record != nullptr && record[kVddcIndex] < kVddcLevels ? record[kVddcIndex] : 0;
}

bool CGlentWattmodeTable::SetEngineClock(std::uint32_t mode, std::uint32_t level,
                                         std::uint32_t clock)
{
    std::uint8_t* record = LevelRecord("SetEngineClock", mode, level);
    if (record == nullptr) {
        return false;
    }
    StoreEngineClock(record, clock);
    return true;
}

bool CGlentWattmodeTable::SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc)
{
    std::uint8_t* record = LevelRecord("SetVDDC", mode, level);
    if (record == nullptr) {
        return false;
    }
    StoreVddcIndex(record, vddc);
    return true;
}

double CGlentWattmodeTable::GetVDDNB(std::uint32_t mode, std::uint32_t level)
{
    // A missing level reaches the conversion as code 0 and so gives the voltage of level 0.
    return GNBVoltageOfCode(GetVDDC(mode, level));
}

bool CGlentWattmodeTable::SetEngineClockAll(std::uint32_t clock)
{
    return SetInOrdinaryClockRecords(
        "SetEngineClockAll", "(), clock = ", clock,
        [clock](std::uint8_t* record) { StoreEngineClock(record, clock); });
}

bool CGlentWattmodeTable::SetVDDCAll(std::uint16_t vddc)
{
    // Masked before the call so that the logged value is the one stored: 0x0102 is logged and
    // written as 2.
    const std::uint32_t index = vddc & 0xFFu;
    return SetInOrdinaryClockRecords(
        "SetVDDCAll", "(), vddc = ", index,
        [index](std::uint8_t* record) { StoreVddcIndex(record, index); });
}

bool CGlentWattmodeTable::SetFlagInAllClockInfo(std::uint32_t /*flag*/, bool /*set*/)
{
    Line(Warning(), "::SetFlagInAllClockInfo() not supported.") << std::endl;
    return false;
}

bool CGlentWattmodeTable::GetFlagSetInAnyClockInfo(std::uint32_t /*flag*/, bool* /*found*/)
{
    Line(Warning(), "::GetFlagSetInAnyClockInfo() not supported.") << std::endl;
    // The found flag is left untouched, so a caller has to look at the return value first.
    return false;
}

std::uint32_t CGlentWattmodeTable::GetVDDCList(std::vector<std::uint32_t>& list)
{
    Line(Debug(), "::GetVDDCList()") << std::endl;
    // The list is not cleared first, so values the caller left in it stay and count. With {2}
    // passed in and levels holding 1, 2 and 1, it becomes {2, 1} and the result is 2.
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState != 0) {
            continue;
        }
        const std::uint32_t index = m_pTable[entry.ClockInfoEntryOffset + kVddcIndex];
        Line(Debug(), "::GetVDDCList() - vid = ") << index << std::endl;
        if (std::find(list.begin(), list.end(), index) == list.end()) {
            list.push_back(index);
        }
    }
    for (const std::uint32_t index : list) {
        Line(Debug(), "::GetVDDCList() : VID = ") << index << std::endl;
    }
    return static_cast<std::uint32_t>(list.size());
}

bool CGlentWattmodeTable::PatchBootState()
{
    FirmwareBootValues boot;
    // The values are fetched before the first write, so a failure leaves the table as it was.
    if (!BootPatchValues(&boot)) {
        return false;
    }
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState != 0) {
            StoreEngineClock(m_pTable.get() + entry.ClockInfoEntryOffset, boot.engineClock);
        }
    }
    return true;
}

bool CGlentWattmodeTable::GetNumDPMStates(std::uint32_t mode, std::uint16_t* count)
{
    // The table and the mode number are tested before the lookup, which dereferences the table.
    // The entry's first byte is its level count; on failure the caller's count is not written.
    const std::uint8_t* state =
        m_pTable != nullptr && mode < m_numWMModes ? FindStateEntry(mode, m_pTable.get()) : nullptr;
    if (state == nullptr) {
        return false;
    }
    *count = state[0];
    return true;
}
