// Edits of the Varrow power-state table: level clocks with the dependency records that follow
// them, voltages in the dependency tables, the boot patch.
#include <initializer_list>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"

using namespace wattmode;

void CVarrowWattmodeTable::StoreInAll(const Records& records, std::uint32_t field,
                                      std::uint32_t value)
{
    for (std::uint8_t* record : records) {
        if (field == kRecordClock) {
            StoreClock(record, value);
        } else {
            StoreWord(record + kRecordVoltage, value);
        }
    }
}

bool CVarrowWattmodeTable::FixCrossReference(const char* operation)
{
    if (GetCrossReferencedMode()) {
        return true;
    }
    Line(Error(), "::") << operation
                        << "() Cannot modify clock info entry. Failed to fix cross reference."
                        << std::endl;
    return false;
}

std::vector<const CVarrowWattmodeTable::Records*> CVarrowWattmodeTable::ClockTables(
    std::uint32_t field) const
{
    if (field == kEngineClock) {
        return {&m_vddcSclkTable};
    }
    return {&m_vddciMclkTable, &m_vddcMclkTable, &m_mvddMclkTable};
}

void CVarrowWattmodeTable::FollowLevelClock(std::uint32_t field, std::uint32_t old,
                                            std::uint32_t clock)
{
    for (const Records* records : ClockTables(field)) {
        if (std::uint8_t* record = RecordOfClock(*records, old)) {
            StoreClock(record, clock);
        }
    }
    WriteBackDependencyTables();
}

void CVarrowWattmodeTable::FollowOrdinaryClocks(std::uint32_t field, std::uint32_t clock)
{
    for (const Records* records : ClockTables(field)) {
        StoreInAll(*records, kRecordClock, clock);
    }
    WriteBackDependencyTables();
}

bool CVarrowWattmodeTable::SetDependencyVoltage(
    const char* operation, std::uint32_t mode, std::uint32_t level, std::uint16_t voltage,
    const std::vector<std::pair<Records*, std::uint32_t>>& tables)
{
    const std::uint8_t* entry = FindStateById(mode, level);
    if (entry == nullptr) {
        Line(Error(), "::") << operation << "() mode = " << mode << ", state = " << level
                            << ", clock info not found." << std::endl;
        return false;
    }
    for (const auto& [records, clockField] : tables) {
        if (std::uint8_t* record = RecordOfClock(*records, Clock(entry + clockField))) {
            StoreWord(record + kRecordVoltage, voltage);
        }
    }
    Line(Debug(), "::") << operation << "() mode = " << mode << ", state = " << level
                        << ", value = " << voltage << std::endl;
    WriteBackDependencyTables();
    return true;
}

bool CVarrowWattmodeTable::SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc)
{
    const std::uint32_t old = GetVDDC(mode, level);
    if (!SetDependencyVoltage(
            "SetVDDC", mode, level, vddc,
            {{&m_vddcSclkTable, kEngineClock}, {&m_vddcMclkTable, kMemoryClock}})) {
        return false;
    }
    for (const Records* records :
         {&m_qvnLimitTable, &m_qvxLimitTable, &m_samuClockArray, &m_acpClockArray}) {
        if (std::uint8_t* record = RecordOfVoltage(*records, old)) {
            StoreWord(record, vddc);
        }
    }
    return true;
}

bool CVarrowWattmodeTable::SetVDDCI(std::uint32_t mode, std::uint32_t level, std::uint16_t vddci)
{
    return SetDependencyVoltage("SetVDDCI", mode, level, vddci,
                                {{&m_vddciMclkTable, kMemoryClock}});
}

bool CVarrowWattmodeTable::SetVDDCAll(std::uint16_t vddc)
{
    Line(Debug(), "::SetVDDCAll(), vddc = ") << vddc << std::endl;
    if (!FixCrossReference("SetVDDCAll")) {
        return false;
    }
    StoreVddcInRecords(vddc);
    return true;
}

void CVarrowWattmodeTable::StoreVddcInRecords(std::uint16_t vddc)
{
    StoreInAll(m_vddcSclkTable, kRecordVoltage, vddc);
    StoreInAll(m_vddcMclkTable, kRecordVoltage, vddc);
    for (const Records* records :
         {&m_qvnLimitTable, &m_qvxLimitTable, &m_samuClockArray, &m_acpClockArray}) {
        for (std::uint8_t* record : *records) {
            StoreWord(record, vddc);
        }
    }
    WriteBackDependencyTables();
}

bool CVarrowWattmodeTable::SetPCIELane(std::uint32_t mode, std::uint32_t lanes)
{
    const auto count = static_cast<std::uint8_t>(lanes);
    return SetInEntries(
        "SetPCIELane",
        "(" + std::to_string(mode) + ") , pcieLane = " + std::to_string(unsigned{count}),
        [mode](const WattmodeStateEntry& entry) { return entry.StateIndex == mode; },
        [count](std::uint8_t* record) { StoreWord(record + kPCIELanes, count); });
}

bool CVarrowWattmodeTable::SetPCIELaneAll(std::uint32_t lanes)
{
    const auto count = static_cast<std::uint8_t>(lanes);
    return SetInEntries(
        "SetPCIELaneAll", "( ) , pcieLane = " + std::to_string(unsigned{count}),
        [](const WattmodeStateEntry& entry) { return entry.ULVState == 0; },
        [count](std::uint8_t* record) { StoreWord(record + kPCIELanes, count); });
}

bool CVarrowWattmodeTable::SetVDDCIAll(std::uint16_t vddci)
{
    if (m_formatRevision < kVddciFormatRevision) {
        return false;
    }
    Line(Debug(), "::SetVDDCIAll(), vddc = ") << vddci << std::endl;
    if (!FixCrossReference("SetVDDCIAll")) {
        return false;
    }
    StoreInAll(m_vddciMclkTable, kRecordVoltage, vddci);
    WriteBackDependencyTables();
    return true;
}

bool CVarrowWattmodeTable::PatchBootState()
{
    FirmwareBootValues firmware;
    if (!FirmwareBootValuesQualify(&firmware)) {
        Line(Debug(), "::PatchBootState() - Invalid TableFormatRevision or TableContentRevision")
            << std::endl;
        return false;
    }
    Line(Debug(), "::PatchBootState() - Patching boot state") << std::endl;
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState != 0) {
            std::uint8_t* record = m_pTable.get() + entry.ClockInfoEntryOffset;
            StoreClock(record + kEngineClock, firmware.engineClock);
            StoreClock(record + kMemoryClock, firmware.memoryClock);
        }
    }
    return true;
}
