#include "pravik/families/ravo/wattmode_table_lorvik.h"

#include <algorithm>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_table_layout.h"

using namespace wattmode;

namespace {

// The integrated-GPU clock-info entry.
constexpr std::uint32_t kFirstEngineClock = 0;
constexpr std::uint32_t kSecondEngineClock = 3;
constexpr std::uint32_t kIgpMemoryClock = 6;
constexpr std::uint32_t kIgpVddc = 10;
constexpr std::uint32_t kIgpEntrySize = 12;

}  // namespace

std::unique_ptr<CWattmodeTable> CWattmodeTableLorvik::Clone()
{
    return CloneOf(*this);
}

const char* CWattmodeTableLorvik::GetClassName()
{
    return "CWattmodeTableLorvik";
}

std::uint8_t* CWattmodeTableLorvik::LevelClockRecord(const WattmodeStateEntry& entry)
{
    if (m_pTable == nullptr || !Inside(m_tableSize, entry.ClockInfoEntryOffset, kIgpEntrySize)) {
        Line(Error(), " - clock info entry outside the table, ulClockInfoEntryOffset = ")
            << entry.ClockInfoEntryOffset << std::endl;
        return nullptr;
    }
    return m_pTable.get() + entry.ClockInfoEntryOffset;
}

std::uint8_t* CWattmodeTableLorvik::BootClockInfo()
{
    if (m_pTable == nullptr || !Inside(m_tableSize, m_bootClockInfoOffset, kIgpEntrySize)) {
        return nullptr;
    }
    return m_pTable.get() + m_bootClockInfoOffset;
}

std::uint32_t CWattmodeTableLorvik::BootField(std::uint32_t offset,
                                              std::uint32_t (*read)(const std::uint8_t*))
{
    const std::uint8_t* record = BootClockInfo();
    return record != nullptr ? read(record + offset) : 0;
}

std::uint32_t CWattmodeTableLorvik::GetClockInfoEngineClock()
{
    return BootField(kSecondEngineClock, Clock);
}

std::uint32_t CWattmodeTableLorvik::GetClockInfoMemoryClock()
{
    return BootField(kIgpMemoryClock, Clock);
}

std::uint32_t CWattmodeTableLorvik::GetClockInfoVDDC()
{
    return BootField(kIgpVddc, [](const std::uint8_t* at) -> std::uint32_t { return Word(at); });
}

// The mode is compared whole, so a mode of 65536 or more matches nothing.
bool CWattmodeTableLorvik::ForEachMatch(std::uint32_t mode, std::uint32_t level, const char* text,
                                        const std::function<void(std::uint8_t*)>& visit)
{
    bool matched = false;
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.StateIndex != mode || entry.DPMState != static_cast<std::uint16_t>(level)) {
            continue;
        }
        Line(Debug(), text) << mode << ", state = " << level
                            << ", ulClockInfoEntryOffset = " << entry.ClockInfoEntryOffset
                            << std::endl;
        if (std::uint8_t* record = LevelClockRecord(entry)) {
            visit(record);
            matched = true;
        }
    }
    return matched;
}

std::uint32_t CWattmodeTableLorvik::GetEngineClock(std::uint32_t mode, std::uint32_t level)
{
    std::uint32_t clock = 0;
    ForEachMatch(mode, level, "::GetEngineClock() mode = ", [&](std::uint8_t* record) {
        clock = Clock(record + kFirstEngineClock);
    });
    return clock;
}

std::uint32_t CWattmodeTableLorvik::GetMemoryClock(std::uint32_t mode, std::uint32_t level)
{
    std::uint32_t clock = 0;
    ForEachMatch(mode, level, "::GetMemoryClock() mode = ", [&](std::uint8_t* record) {
        clock = Clock(record + kIgpMemoryClock);
    });
    return clock;
}

std::uint32_t CWattmodeTableLorvik::GetVDDC(std::uint32_t mode, std::uint32_t level)
{
    std::uint32_t vddc = 0;
    ForEachMatch(mode, level, "::GetEngineClock() mode = ", [&](std::uint8_t* record) {
        vddc = Word(record + kIgpVddc);
    });
    return vddc;
}

bool CWattmodeTableLorvik::SetEngineClock(std::uint32_t mode, std::uint32_t level,
                                          std::uint32_t clock)
{
    return ForEachMatch(mode, level, "::GetEngineClock() mode = ", [clock](std::uint8_t* record) {
        StoreClock(record + kFirstEngineClock, clock);
        StoreClock(record + kSecondEngineClock, clock);
    });
}

// The memory clock is the platform's: the matching entries are logged and nothing is written.
bool CWattmodeTableLorvik::SetMemoryClock(std::uint32_t mode, std::uint32_t level,
                                          std::uint32_t /*clock*/)
{
    ForEachMatch(mode, level, "::SetMemoryClock() mode = ", [](std::uint8_t*) {});
    return false;
}

bool CWattmodeTableLorvik::SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc)
{
    return ForEachMatch(mode, level, "::SetVDDC() mode = ", [vddc](std::uint8_t* record) {
        StoreWord(record + kIgpVddc, vddc);
    });
}

bool CWattmodeTableLorvik::SetEngineClockAll(std::uint32_t clock)
{
    return SetInOrdinaryClockRecords(
        "SetEngineClockAll", "(), clock = ", clock,
        [clock](std::uint8_t* record) { StoreClock(record + kSecondEngineClock, clock); });
}

bool CWattmodeTableLorvik::SetMemoryClockAll(std::uint32_t /*clock*/)
{
    return false;
}

bool CWattmodeTableLorvik::SetVDDCAll(std::uint16_t vddc)
{
    return SetInOrdinaryClockRecords(
        "SetVDDCAll", "(), vddc = ", vddc,
        [vddc](std::uint8_t* record) { StoreWord(record + kIgpVddc, vddc); });
}

std::uint32_t CWattmodeTableLorvik::GetMaxVDDC(bool includeBoot)
{
    std::uint32_t maximum = 0;
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState != 0 && !includeBoot) {
            continue;
        }
        if (const std::uint8_t* record = LevelClockRecord(entry)) {
            maximum = std::max<std::uint32_t>(maximum, Word(record + kIgpVddc));
        }
    }
    Line(Debug(), "::GetMaxVDDC() max_vddc = ") << maximum << std::endl;
    return maximum;
}

std::uint32_t CWattmodeTableLorvik::GetVDDCList(std::vector<std::uint32_t>& list)
{
    for (const WattmodeStateEntry& entry : m_entries) {
        const std::uint8_t* record = LevelClockRecord(entry);
        if (record == nullptr) {
            continue;
        }
        const std::uint32_t vddc = Word(record + kIgpVddc);
        if (std::find(list.begin(), list.end(), vddc) == list.end()) {
            list.push_back(vddc);
        }
    }
    for (const std::uint32_t vddc : list) {
        Line(Debug(), "::GetVDDCList() : VDDC = ") << vddc << std::endl;
    }
    return static_cast<std::uint32_t>(list.size());
}

std::uint32_t CWattmodeTableLorvik::GetVDDCIList(std::vector<std::uint32_t>& /*list*/)
{
    return 0;
}

bool CWattmodeTableLorvik::SetFlagInAllClockInfo(std::uint32_t /*flag*/, bool /*set*/)
{
    Line(Warning(), "::SetFlagInAllClockInfo() not supported.") << std::endl;
    return false;
}

bool CWattmodeTableLorvik::GetFlagSetInAnyClockInfo(std::uint32_t /*flag*/, bool* /*found*/)
{
    Line(Warning(), "::GetFlagSetInAnyClockInfo() not supported.") << std::endl;
    return false;
}

bool CWattmodeTableLorvik::DumpWMTableForOverride(const char* /*path*/)
{
    return false;
}

bool CWattmodeTableLorvik::OverrideWMTable(const char* /*path*/)
{
    return false;
}
