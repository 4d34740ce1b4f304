#include "pravik/families/varrow/varrow_wattmode_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <ostream>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_table_layout.h"

using namespace wattmode;

std::unique_ptr<CWattmodeTable> CVarrowWattmodeTable::Clone()
{
    try {
        auto copy = std::make_unique<CVarrowWattmodeTable>(*this);
        // Its records point into this table: the copy has none until it is imported again.
        for (Records* records : {&copy->m_vddcSclkTable, &copy->m_vddciMclkTable,
                                 &copy->m_vddcMclkTable, &copy->m_mvddMclkTable}) {
            records->clear();
        }
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const char* CVarrowWattmodeTable::GetClassName()
{
    return "CVarrowWattmodeTable";
}

bool CVarrowWattmodeTable::ImportWattmodeTable(const std::uint8_t* table)
{
    for (Records* records :
         {&m_vddcSclkTable, &m_vddciMclkTable, &m_vddcMclkTable, &m_mvddMclkTable}) {
        records->clear();
    }
    return CGVWattmodeTable::ImportWattmodeTable(table);
}

CVarrowWattmodeTable::Records CVarrowWattmodeTable::DependencyRecords(std::uint32_t headerField)
{
    Records records;
    // The header's import check covers these tables from the dependency header size on.
    const std::uint32_t offset =
        HeaderWord(kHeaderSize) >= kDependencyHeaderSize ? HeaderWord(headerField) : 0;
    if (offset != 0) {
        std::uint8_t* table = m_pTable.get() + offset;
        for (std::uint32_t i = 0; i < table[0]; ++i) {
            records.push_back(table + 1 + kDependencyEntrySize * i);
        }
    }
    return records;
}

void CVarrowWattmodeTable::ParseStates()
{
    CGVWattmodeTable::ParseStates();
    m_vddcSclkTable = DependencyRecords(kVddcOnEngineClockOffset);
    m_vddciMclkTable = DependencyRecords(kVddciOnMemoryClockOffset);
    m_vddcMclkTable = DependencyRecords(kVddcOnMemoryClockOffset);
    m_mvddMclkTable = DependencyRecords(kMvddOnMemoryClockOffset);
}

void CVarrowWattmodeTable::WriteBackDependencyTables()
{
    const std::pair<std::uint32_t, const Records*> tables[] = {
        {kVddcOnEngineClockOffset, &m_vddcSclkTable},
        {kVddciOnMemoryClockOffset, &m_vddciMclkTable},
        {kVddcOnMemoryClockOffset, &m_vddcMclkTable},
        {kMvddOnMemoryClockOffset, &m_mvddMclkTable}};
    for (const auto& [field, records] : tables) {
        std::uint8_t record[kDependencyEntrySize];
        for (std::uint32_t i = 0; i < records->size(); ++i) {
            std::memcpy(record, (*records)[i], kDependencyEntrySize);
            std::memcpy(m_pTable.get() + HeaderWord(field) + 1 + kDependencyEntrySize * i, record,
                        kDependencyEntrySize);
        }
    }
}

std::uint8_t* CVarrowWattmodeTable::RecordOfClock(const Records& records, std::uint32_t clock)
{
    const auto found = std::find_if(records.begin(), records.end(),
                                    [clock](const std::uint8_t* r) { return Clock(r) == clock; });
    return found != records.end() ? *found : nullptr;
}

std::uint32_t CVarrowWattmodeTable::VoltageOfClock(const Records& records, std::uint32_t clock)
{
    const std::uint8_t* record = RecordOfClock(records, clock);
    return record != nullptr ? Word(record + kRecordVoltage) : 0;
}

std::uint32_t CVarrowWattmodeTable::LevelClock(std::uint32_t mode, std::uint32_t level,
                                               std::uint32_t field)
{
    const std::uint8_t* record = FindStateById(mode, level);
    return record != nullptr ? Clock(record + field) : 0;
}

std::uint32_t CVarrowWattmodeTable::Logged(const char* operation, std::uint32_t mode,
                                           std::uint32_t level, std::uint32_t value)
{
    Line(Debug(), "::") << operation << "() mode = " << mode << ", state = " << level
                        << ", value = " << value << std::endl;
    return value;
}

std::uint32_t CVarrowWattmodeTable::GetVDDC(std::uint32_t mode, std::uint32_t level)
{
    return Logged("GetVDDC", mode, level,
                  VoltageOfClock(m_vddcSclkTable, LevelClock(mode, level, kEngineClock)));
}

std::uint32_t CVarrowWattmodeTable::GetVDDCI(std::uint32_t mode, std::uint32_t level)
{
    return Logged("GetVDDCI", mode, level,
                  VoltageOfClock(m_vddciMclkTable, LevelClock(mode, level, kMemoryClock)));
}

std::uint32_t CVarrowWattmodeTable::GetClockInfoVDDCI()
{
    return GetVDDCI(m_bootWMMode, 0);
}

std::uint32_t CVarrowWattmodeTable::GetPCIEGen(std::uint32_t mode, std::uint32_t level)
{
    const std::uint8_t* record = FindStateById(mode, level);
    return Logged("GetPCIEGen", mode, level, record != nullptr ? record[kPCIEGeneration] : 0);
}

std::uint32_t CVarrowWattmodeTable::GetPCIELane(std::uint32_t mode, std::uint32_t level)
{
    const std::uint8_t* record = FindStateById(mode, level);
    return Logged("GetPCIELane", mode, level, record != nullptr ? Word(record + kPCIELanes) : 0);
}

bool CVarrowWattmodeTable::GetMaxPCIEGen(std::uint32_t mode, std::uint8_t* gen)
{
    std::uint8_t maximum = 0;
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.StateIndex == mode) {
            maximum = std::max(maximum, m_pTable[entry.ClockInfoEntryOffset + kPCIEGeneration]);
        }
    }
    Line(Debug(), "::GetMaxPCIEGen() max_pcie_gen = ") << unsigned{maximum} << std::endl;
    *gen = maximum;
    return true;
}

std::uint32_t CVarrowWattmodeTable::AppendVoltages(const Records& records, const char* operation,
                                                   const char* label,
                                                   std::vector<std::uint32_t>& list)
{
    Line(Debug(), "::") << operation << "()" << std::endl;
    for (const std::uint8_t* record : records) {
        const std::uint32_t voltage = Word(record + kRecordVoltage);
        if (std::find(list.begin(), list.end(), voltage) == list.end()) {
            list.push_back(voltage);
        }
    }
    for (const std::uint32_t voltage : list) {
        Line(Debug(), "::") << operation << "() : " << label << " = " << voltage << std::endl;
    }
    return static_cast<std::uint32_t>(list.size());
}

std::uint32_t CVarrowWattmodeTable::GetVDDCList(std::vector<std::uint32_t>& list)
{
    Line(Debug(), "::GetVDDCList() calling GetVDDCListAll()") << std::endl;
    return AppendVoltages(m_vddcSclkTable, "GetVDDCListAll", "VDDC", list);
}

std::uint32_t CVarrowWattmodeTable::GetVDDCIList(std::vector<std::uint32_t>& list)
{
    if (m_formatRevision < kVddciFormatRevision) {
        return 0;
    }
    return AppendVoltages(m_vddciMclkTable, "GetVDDCIList", "VDDCI", list);
}
