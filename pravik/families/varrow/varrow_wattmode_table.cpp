#include "pravik/families/varrow/varrow_wattmode_table.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_table_layout.h"

using namespace wattmode;

std::unique_ptr<CWattmodeTable> CVarrowWattmodeTable::Clone()
{
    return CloneWithoutRecords(*this);
}

const char* CVarrowWattmodeTable::GetClassName()
{
    return "CVarrowWattmodeTable";
}

void CVarrowWattmodeTable::ClearRecords()
{
    for (const RecordArray& array : RecordArrays(nullptr)) {
        array.records->clear();
    }
}

bool CVarrowWattmodeTable::ImportWattmodeTable(const std::uint8_t* table)
{
    ClearRecords();
    return CGVWattmodeTable::ImportWattmodeTable(table);
}

void CVarrowWattmodeTable::ParseStates()
{
    CGVWattmodeTable::ParseStates();
    std::uint8_t* table = m_pTable.get();
    const std::vector<RecordArray> arrays = RecordArrays(table);
    for (std::size_t a = 0; a < arrays.size(); ++a) {
        const RecordArray& array = arrays[a];
        m_countBytes[a] = array.countByte;
        array.records->clear();
        if (array.countByte == 0) {
            continue;
        }
        for (std::uint32_t i = 0; i < table[array.countByte]; ++i) {
            array.records->push_back(table + array.countByte + 1 + array.recordSize * i);
        }
    }
}

std::vector<CVarrowWattmodeTable::RecordArray> CVarrowWattmodeTable::ParsedArrays()
{
    std::vector<RecordArray> arrays = RecordArrays(nullptr);
    for (std::size_t a = 0; a < arrays.size(); ++a) {
        arrays[a].countByte = m_countBytes[a];
    }
    return arrays;
}

void CVarrowWattmodeTable::WriteBackDependencyTables()
{
    for (const RecordArray& array : ParsedArrays()) {
        std::uint8_t record[kClockPairSize];
        for (std::uint32_t i = 0; i < array.records->size(); ++i) {
            std::memcpy(record, (*array.records)[i], array.recordSize);
            std::memcpy(m_pTable.get() + array.countByte + 1 + array.recordSize * i, record,
                        array.recordSize);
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
    std::uint32_t vddc = 0;
    if (FirmwareVoltage(mode, false, &vddc)) {
        return vddc;
    }
    return Logged("GetVDDC", mode, level,
                  VoltageOfClock(m_vddcSclkTable, LevelClock(mode, level, kEngineClock)));
}

std::uint32_t CVarrowWattmodeTable::GetVDDCI(std::uint32_t mode, std::uint32_t level)
{
    std::uint32_t vddci = 0;
    if (FirmwareVoltage(mode, true, &vddci)) {
        return vddci;
    }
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
