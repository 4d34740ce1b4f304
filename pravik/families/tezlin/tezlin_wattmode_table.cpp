#include "pravik/families/tezlin/tezlin_wattmode_table.h"

#include <algorithm>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_table_layout.h"

using namespace wattmode;

namespace {

bool Ordinary(const WattmodeStateEntry& entry)
{
    return entry.BootState == 0 && entry.ULVState == 0;
}

std::string Outside(const std::string& what, std::uint32_t size)
{
    return what + " lies outside the table of " + std::to_string(size) + " bytes";
}

}  // namespace

std::unique_ptr<CWattmodeTable> CTezlinWattmodeTable::Clone()
{
    return CloneWithoutRecords(*this);
}

const char* CTezlinWattmodeTable::GetClassName()
{
    return "CTezlinWattmodeTable";
}

bool CTezlinWattmodeTable::CheckTableLayout(const std::uint8_t* table, std::uint32_t size,
                                            std::string* problem)
{
    if (!CVarrowWattmodeTable::CheckTableLayout(table, size, problem)) {
        return false;
    }
    const std::uint32_t clocks = Word(table + kClockArrayOffset);
    const std::uint32_t clockCount = table[clocks];
    const std::uint32_t entrySize = table[clocks + 1];
    if (entrySize < kClockInfoFields) {
        *problem = "its clock-info records of " + std::to_string(entrySize) +
                   " bytes are shorter than " + std::to_string(kClockInfoFields);
        return false;
    }
    if (!Inside(size, clocks + kArrayHeader, clockCount * entrySize)) {
        *problem = Outside("its clock-info array", size);
        return false;
    }
    const std::uint32_t nonClockCount = table[Word(table + kNonClockArrayOffset)];
    std::uint32_t position = Word(table + kStateArrayOffset);
    const std::uint32_t states = table[position++];
    for (std::uint32_t s = 0; s < states; ++s) {
        const std::uint32_t levels = table[position];
        bool named = table[position + 1] < nonClockCount;
        for (std::uint32_t j = 0; j < levels; ++j) {
            named = named && table[position + 2 + j] < clockCount;
        }
        if (!named) {
            *problem = "state " + std::to_string(s) + " names a record its array has not";
            return false;
        }
        position += 2 + std::max<std::uint32_t>(levels, 1);
    }
    return true;
}

std::uint32_t CTezlinWattmodeTable::GetClockInfoVDDC()
{
    return ClockRecordInside(m_bootClockInfoOffset) ? m_pTable[m_bootClockInfoOffset + kVddcIndex]
                                                    : 0;
}

std::uint32_t CTezlinWattmodeTable::GetEngineClock(std::uint32_t mode, std::uint32_t level)
{
    return Logged("GetEngineClock", mode, level, LevelClock(mode, level, kEngineClock));
}

std::uint32_t CTezlinWattmodeTable::GetVDDC(std::uint32_t mode, std::uint32_t level)
{
    const std::uint8_t* record = FindStateById(mode, level);
    return Logged("GetVDDC", mode, level, record != nullptr ? record[kVddcIndex] : 0);
}

double CTezlinWattmodeTable::GetVDDNB(std::uint32_t mode, std::uint32_t level)
{
    return GNBVoltageOfCode(GetVDDC(mode, level));
}

bool CTezlinWattmodeTable::SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc)
{
    std::uint8_t* record = FindStateById(mode, level);
    if (!CVarrowWattmodeTable::SetVDDC(mode, level, vddc)) {
        return false;
    }
    record[kVddcIndex] = static_cast<std::uint8_t>(vddc);
    return true;
}

bool CTezlinWattmodeTable::SetVDDCAll(std::uint16_t vddc)
{
    const auto index = static_cast<std::uint8_t>(vddc);
    if (!SetInEntries("SetVDDCAll", "(), vddc = " + std::to_string(vddc), Ordinary,
                      [index](std::uint8_t* record) { record[kVddcIndex] = index; })) {
        return false;
    }
    StoreVddcInRecords(vddc);
    return true;
}

std::uint32_t CTezlinWattmodeTable::GetMaxVDDC(bool includeBoot)
{
    std::uint32_t result = 0xFFFFFFFF;
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState == 0 || includeBoot) {
            result = std::min(result, GetVDDC(entry.StateIndex, entry.DPMState));
        }
    }
    Line(Debug(), "::GetMaxVDDC() max_vddnb = ") << result << std::endl;
    return result;
}

std::uint32_t CTezlinWattmodeTable::ListVddcIndexes(const char* operation, bool withBoot,
                                                    std::vector<std::uint32_t>& list)
{
    Line(Debug(), "::") << operation << "()" << std::endl;
    for (const WattmodeStateEntry& entry : m_entries) {
        const std::uint32_t index = m_pTable[entry.ClockInfoEntryOffset + kVddcIndex];
        if ((withBoot || entry.BootState == 0) &&
            std::find(list.begin(), list.end(), index) == list.end()) {
            list.push_back(index);
        }
    }
    for (const std::uint32_t index : list) {
        Line(Debug(), "::") << operation << "() : VDDC = " << index << std::endl;
    }
    return static_cast<std::uint32_t>(list.size());
}

std::uint32_t CTezlinWattmodeTable::GetVDDCList(std::vector<std::uint32_t>& list)
{
    return ListVddcIndexes("GetVDDCList", false, list);
}

std::uint32_t CTezlinWattmodeTable::GetVDDCListAll(std::vector<std::uint32_t>& list)
{
    return ListVddcIndexes("GetVDDCListAll", true, list);
}

bool CTezlinWattmodeTable::PatchBootState()
{
    const std::uint8_t* firmware = BootPatchFirmware(kFirmwareReadSize);
    if (firmware == nullptr) {
        return false;
    }
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState != 0) {
            std::uint8_t* record = m_pTable.get() + entry.ClockInfoEntryOffset;
            StoreClock(record + kEngineClock, Dword(firmware + kFirmwareEngineClock));
            record[kVddcIndex] = firmware[kFirmwareBootUpVddc];
        }
    }
    return true;
}
