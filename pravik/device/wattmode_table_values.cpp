// Queries and edits of single values of the power-state table copy.
#include <algorithm>
#include <functional>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/device/wattmode_table_layout.h"

using namespace wattmode;

namespace {

constexpr std::uint32_t kDPMStatesPerMode = 3;

// Firmware information of format 1 from content 4 on, or of format 2 from content 1 on.
bool QualifiesForBootPatching(const std::uint8_t* firmware)
{
    const std::uint8_t format = firmware[kFormatRevision];
    const std::uint8_t content = firmware[kContentRevision];
    return (format == 1 && content >= 4) || (format == 2 && content >= 1);
}

void AddUnlessListed(std::vector<std::uint32_t>& list, std::uint32_t value)
{
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(value);
    }
}

// The firmware information when it holds the boot values; null otherwise.
const std::uint8_t* FirmwareInfo(const std::uint8_t* image)
{
    const std::uint8_t* firmware = VANTABIOS_GetFirmwareInfo(image);
    return firmware != nullptr && Word(firmware) >= kFirmwareReadSize ? firmware : nullptr;
}

// The state's video clock at the byte of the 24-byte non-clock record; the caller's name
// begins the Error lines.
bool SetVideoClock(CWattmodeTable& table, std::uint32_t numModes, const char* caller,
                   std::uint32_t field, std::uint32_t mode, std::uint32_t clock)
{
    if (mode >= numModes) {
        return false;
    }
    auto error = Error();
    if (table.GetNonClockInfoVer() != 2) {
        error << std::dec << table.GetClassName() << caller << mode << ", clock = " << clock
              << " requested but NonClockInfoVer is not recognized (>2)" << std::endl;
        return false;
    }
    std::uint8_t* record = table.FindNonClockInfo(mode);
    if (record == nullptr) {
        error << std::dec << table.GetClassName() << caller << mode
              << " cannot find wmlib_nonclock_info " << std::endl;
        return false;
    }
    StoreDword(record + field, clock);
    return true;
}

// The largest value of the entries (boot entries only with includeBoot), 0 for none.
std::uint32_t LargestOfEntries(
    const std::vector<WattmodeStateEntry>& entries, bool includeBoot,
    const std::function<std::uint32_t(std::uint32_t, std::uint32_t)>& value)
{
    std::uint32_t maximum = 0;
    for (const WattmodeStateEntry& entry : entries) {
        if (entry.BootState == 0 || includeBoot) {
            maximum = std::max(maximum, value(entry.StateIndex, entry.DPMState));
        }
    }
    return maximum;
}

}  // namespace

bool CWattmodeTable::FirmwareBootValuesQualify(FirmwareBootValues* values) const
{
    const std::uint8_t* firmware = FirmwareInfo(m_pImage);
    if (firmware == nullptr || !QualifiesForBootPatching(firmware)) {
        return false;
    }
    values->engineClock = Dword(firmware + kFirmwareEngineClock);
    values->memoryClock = Dword(firmware + kFirmwareMemoryClock);
    values->vddc = Word(firmware + kFirmwareBootUpVddc);
    return true;
}

double CWattmodeTable::GNBVoltageOfCode(std::uint32_t code)
{
    double volts = 0.0;
    if (m_pVoltageControl == nullptr || !m_pVoltageControl->GetGNBVoltageLevel(code, &volts)) {
        return 0.0;
    }
    return volts;
}

bool CWattmodeTable::ClockRecordInside(std::uint32_t offset) const
{
    return m_pTable != nullptr && Inside(m_tableSize, offset, kClockRecordSize);
}

std::uint32_t CWattmodeTable::GetClockInfoEngineClock()
{
    return ClockRecordInside(m_bootClockInfoOffset)
               ? Clock(m_pTable.get() + m_bootClockInfoOffset + kEngineClock)
               : 0;
}

std::uint32_t CWattmodeTable::GetClockInfoMemoryClock()
{
    return ClockRecordInside(m_bootClockInfoOffset)
               ? Clock(m_pTable.get() + m_bootClockInfoOffset + kMemoryClock)
               : 0;
}

std::uint32_t CWattmodeTable::GetClockInfoVDDC()
{
    return ClockRecordInside(m_bootClockInfoOffset)
               ? Word(m_pTable.get() + m_bootClockInfoOffset + kVddc)
               : 0;
}

std::uint32_t CWattmodeTable::GetClockInfoVDDCI()
{
    return ClockRecordInside(m_bootClockInfoOffset) && m_formatRevision >= kVddciFormatRevision
               ? Word(m_pTable.get() + m_bootClockInfoOffset + kVddci)
               : 0;
}

std::uint32_t CWattmodeTable::GetEngineClock(std::uint32_t mode, std::uint32_t level)
{
    FirmwareBootValues boot;
    if (mode == 0 && FirmwareBootValuesQualify(&boot)) {
        Line(Debug(),
             "::GetEngineClock() - Corret TableFormatRevision and TableContentRevision for boot "
             "state patching")
            << std::endl;
        Line(Debug(), "::GetEngineClock() - Returning engine clock = ")
            << boot.engineClock << std::endl;
        return boot.engineClock;
    }
    const std::uint8_t* record = FindStateById(mode, level);
    return record != nullptr ? Clock(record + kEngineClock) : 0;
}

std::uint32_t CWattmodeTable::GetMemoryClock(std::uint32_t mode, std::uint32_t level)
{
    FirmwareBootValues boot;
    if (mode == 0 && FirmwareBootValuesQualify(&boot)) {
        Line(Debug(),
             "::GetMemoryClock() - Corret TableFormatRevision and TableContentRevision for boot "
             "state patching")
            << std::endl;
        Line(Debug(), "::GetMemoryClock() - Returning memory clock = ")
            << boot.memoryClock << std::endl;
        return boot.memoryClock;
    }
    const std::uint8_t* record = FindStateById(mode, level);
    return record != nullptr ? Clock(record + kMemoryClock) : 0;
}

std::uint32_t CWattmodeTable::GetVDDC(std::uint32_t mode, std::uint32_t level)
{
    FirmwareBootValues boot;
    if (mode == 0 && FirmwareBootValuesQualify(&boot)) {
        Line(Debug(),
             "::GetVDDC() - Corret TableFormatRevision and TableContentRevision for boot state "
             "patching")
            << std::endl;
        Line(Debug(), "::GetVDDC() - Returning vddc = ") << boot.vddc << std::endl;
        return boot.vddc;
    }
    const std::uint8_t* record = FindStateById(mode, level);
    return record != nullptr ? Word(record + kVddc) : 0;
}

std::uint32_t CWattmodeTable::GetVDDCI(std::uint32_t mode, std::uint32_t level)
{
    const std::uint8_t* record = FindStateById(mode, level);
    return record != nullptr && m_formatRevision >= kVddciFormatRevision ? Word(record + kVddci)
                                                                         : 0;
}

bool CWattmodeTable::SetEngineClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock)
{
    std::uint8_t* record = FindStateById(mode, level);
    if (record == nullptr) {
        return false;
    }
    StoreClock(record + kEngineClock, clock);
    return true;
}

bool CWattmodeTable::SetMemoryClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock)
{
    std::uint8_t* record = FindStateById(mode, level);
    if (record == nullptr) {
        return false;
    }
    StoreClock(record + kMemoryClock, clock);
    return true;
}

bool CWattmodeTable::SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc)
{
    std::uint8_t* record = FindStateById(mode, level);
    if (record == nullptr) {
        return false;
    }
    StoreWord(record + kVddc, vddc);
    return true;
}

bool CWattmodeTable::SetVDDCI(std::uint32_t mode, std::uint32_t level, std::uint16_t vddci)
{
    std::uint8_t* record = FindStateById(mode, level);
    if (record == nullptr || m_formatRevision < kVddciFormatRevision) {
        return false;
    }
    StoreWord(record + kVddci, vddci);
    return true;
}

std::uint32_t CWattmodeTable::GetVCLK(std::uint32_t mode)
{
    if (GetNonClockInfoVer() != 2) {
        return 0;
    }
    const std::uint8_t* record = FindNonClockInfo(mode);
    return record != nullptr ? Dword(record + kVCLK) : 0;
}

std::uint32_t CWattmodeTable::GetDCLK(std::uint32_t mode)
{
    if (GetNonClockInfoVer() != 2) {
        return 0;
    }
    const std::uint8_t* record = FindNonClockInfo(mode);
    return record != nullptr ? Dword(record + kDCLK) : 0;
}

bool CWattmodeTable::SetVCLK(std::uint32_t mode, std::uint32_t clock)
{
    if (!SetVideoClock(*this, m_numWMModes, "::SetVCLK() mode = ", kVCLK, mode, clock)) {
        return false;
    }
    Line(Debug(), "::SetVCLK() - newVCLK = ") << clock << std::endl;
    return true;
}

bool CWattmodeTable::SetDCLK(std::uint32_t mode, std::uint32_t clock)
{
    return SetVideoClock(*this, m_numWMModes, "::SetDCLK() mode = ", kDCLK, mode, clock);
}

bool CWattmodeTable::ClockRecordCrossReferenced(const char* operation)
{
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.ULVState == 0 && (m_ulvClockMask >> (entry.ClockArrayIndex % 32) & 1) != 0) {
            Line(Error(), "::") << operation
                                << "() Cannot modify clock info entry. Cross referenced entry : "
                                << entry.ClockArrayIndex << std::endl;
            return true;
        }
    }
    return false;
}

bool CWattmodeTable::SetInEveryClockRecord(const char* operation, const char* valueText,
                                           std::uint32_t value,
                                           const std::function<void(std::uint8_t*)>& store)
{
    Line(Debug(), "::") << operation << valueText << value << std::endl;
    if (ClockRecordCrossReferenced(operation)) {
        return false;
    }
    for (const WattmodeStateEntry& entry : m_entries) {
        Line(Debug(), "::") << operation
                            << "() ulClockInfoEntryOffset = " << entry.ClockInfoEntryOffset
                            << std::endl;
        store(m_pTable.get() + entry.ClockInfoEntryOffset);
    }
    return true;
}

std::uint8_t* CWattmodeTable::LevelClockRecord(const WattmodeStateEntry& entry)
{
    return m_pTable.get() + entry.ClockInfoEntryOffset;
}

bool CWattmodeTable::SetInOrdinaryClockRecords(const char* operation, const char* valueText,
                                               std::uint32_t value,
                                               const std::function<void(std::uint8_t*)>& store)
{
    Line(Debug(), "::") << operation << valueText << value << std::endl;
    if (ClockRecordCrossReferenced("SetEngineClockAll")) {
        return false;
    }
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState != 0 || entry.ULVState != 0) {
            continue;
        }
        Line(Debug(), "::") << operation
                            << "() ulClockInfoEntryOffset = " << entry.ClockInfoEntryOffset
                            << std::endl;
        if (std::uint8_t* record = LevelClockRecord(entry)) {
            store(record);
        }
    }
    return true;
}

bool CWattmodeTable::SetEngineClockAll(std::uint32_t clock)
{
    return SetInEveryClockRecord(
        "SetEngineClockAll", "(), clock = ", clock,
        [clock](std::uint8_t* record) { StoreClock(record + kEngineClock, clock); });
}

bool CWattmodeTable::SetMemoryClockAll(std::uint32_t clock)
{
    return SetInEveryClockRecord(
        "SetMemoryClockAll", "(), clock = ", clock,
        [clock](std::uint8_t* record) { StoreClock(record + kMemoryClock, clock); });
}

bool CWattmodeTable::SetVDDCAll(std::uint16_t vddc)
{
    return SetInEveryClockRecord("SetVDDCAll", "(), vddc = ", vddc,
                                 [vddc](std::uint8_t* record) { StoreWord(record + kVddc, vddc); });
}

bool CWattmodeTable::SetVDDCIAll(std::uint16_t vddci)
{
    if (m_formatRevision < kVddciFormatRevision) {
        return false;
    }
    return SetInEveryClockRecord(
        "SetVDDCIAll", "(), vddc = ", vddci,
        [vddci](std::uint8_t* record) { StoreWord(record + kVddci, vddci); });
}

bool CWattmodeTable::SetFlagInAllClockInfo(std::uint32_t flag, bool set)
{
    Line(Debug(), "::SetFlagInAllClockInfo() flag = ")
        << flag << " val = " << int{set} << std::endl;
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState != 0) {
            continue;
        }
        std::uint8_t* record = m_pTable.get() + entry.ClockInfoEntryOffset;
        const std::uint32_t flags = Dword(record + kFlags);
        StoreDword(record + kFlags, set ? flags | flag : flags & ~flag);
    }
    return true;
}

bool CWattmodeTable::GetFlagSetInAnyClockInfo(std::uint32_t flag, bool* found)
{
    Line(Debug(), "::GetFlagSetInAnyClockInfo() flag = ")
        << flag << " val = " << int{*found} << std::endl;
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState == 0 &&
            (Dword(m_pTable.get() + entry.ClockInfoEntryOffset + kFlags) & flag) != 0) {
            *found = true;
        }
    }
    return true;
}

std::uint32_t CWattmodeTable::GetMaxVDDC(bool includeBoot)
{
    std::uint32_t result = 0;
    double maximum = 0;
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState != 0 && !includeBoot) {
            continue;
        }
        const std::uint32_t vddc = GetVDDC(entry.StateIndex, entry.DPMState);
        if (IsLeakageId(vddc) && m_pVoltageControl == nullptr) {
            result = vddc;
            continue;
        }
        const double key = IsLeakageId(vddc) ? m_pVoltageControl->GetLeakageVDDC(vddc) : vddc;
        if (key > maximum) {
            maximum = key;
            result = vddc;
        }
    }
    Line(Debug(), "::GetMaxVDDC() max_vddc = ") << result << std::endl;
    return result;
}

std::uint32_t CWattmodeTable::GetMaxVDDCI(bool includeBoot)
{
    if (m_formatRevision < kVddciFormatRevision) {
        return 0;
    }
    const std::uint32_t maximum = LargestOfEntries(
        m_entries, includeBoot,
        [this](std::uint32_t mode, std::uint32_t level) { return GetVDDCI(mode, level); });
    Line(Debug(), "::GetMaxVDDCI() max_vddci = ") << maximum << std::endl;
    return maximum;
}

std::uint32_t CWattmodeTable::GetMaxMemoryClock(bool includeBoot)
{
    const std::uint32_t maximum = LargestOfEntries(
        m_entries, includeBoot,
        [this](std::uint32_t mode, std::uint32_t level) { return GetMemoryClock(mode, level); });
    Line(Debug(), "::GetMaxMemoryClock() max_mem_clk = ") << maximum << std::endl;
    return maximum;
}

std::uint32_t CWattmodeTable::ListVoltages(const char* operation, const char* name,
                                           std::uint32_t field, std::vector<std::uint32_t>& list)
{
    Line(Debug(), "::") << operation << "()" << std::endl;
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState != 0) {
            continue;
        }
        const std::uint32_t value = Word(m_pTable.get() + entry.ClockInfoEntryOffset + field);
        Line(Debug(), "::") << operation << "() - " << name << " = " << value << std::endl;
        AddUnlessListed(list, value);
    }
    for (std::uint32_t value : list) {
        Line(Debug(), "::") << operation << "() : " << name << " = " << value << std::endl;
    }
    return static_cast<std::uint32_t>(list.size());
}

std::uint32_t CWattmodeTable::GetVDDCList(std::vector<std::uint32_t>& list)
{
    return ListVoltages("GetVDDCList", "VDDC", kVddc, list);
}

std::uint32_t CWattmodeTable::GetVDDCIList(std::vector<std::uint32_t>& list)
{
    if (m_formatRevision < kVddciFormatRevision) {
        return 0;
    }
    return ListVoltages("GetVDDCIList", "VDDCI", kVddci, list);
}

std::uint32_t CWattmodeTable::GetMclkList(std::vector<std::uint32_t>& list)
{
    Line(Debug(), "::GetMclkList()") << std::endl;
    list.clear();
    if (m_pTable == nullptr || HeaderWord(kHeaderSize) < kDependencyHeaderSize) {
        Line(Debug(), "::GetMclkList() - Table size is less than VANTA_WMLIB_WATTMODETABLE4.")
            << std::endl;
        return 0;
    }
    const std::uint32_t offset = HeaderWord(kVddcOnMemoryClockOffset);
    if (offset == 0) {
        Line(Debug(), "::GetMclkList() - VddcDependencyOnMCLK is not defined.") << std::endl;
        return 0;
    }
    const std::uint8_t* table = m_pTable.get() + offset;
    for (std::uint32_t i = 0; i < table[0]; ++i) {
        AddUnlessListed(list, Clock(table + 1 + i * kDependencyEntrySize));
    }
    for (std::uint32_t clock : list) {
        Line(Debug(), "::GetMclkList() : MCLK = ") << clock << std::endl;
    }
    return static_cast<std::uint32_t>(list.size());
}

bool CWattmodeTable::GetNumDPMStates(std::uint32_t /*mode*/, std::uint16_t* count)
{
    *count = kDPMStatesPerMode;
    return true;
}

bool CWattmodeTable::GetTDPLimit(std::uint32_t* limit)
{
    if (m_pTable == nullptr || HeaderWord(kHeaderSize) < kTdpHeaderSize) {
        *limit = 0;
        return false;
    }
    *limit = Dword(m_pTable.get() + kTdpLimit);
    return true;
}

bool CWattmodeTable::BootPatchValues(FirmwareBootValues* values)
{
    if (FirmwareInfo(m_pImage) == nullptr) {
        Line(Debug(), "::PatchBootState() - failed to retrieve VANTA_FIRMWARE_INFO_V1_4 ptr")
            << std::endl;
        return false;
    }
    if (!FirmwareBootValuesQualify(values)) {
        Line(Debug(), "::PatchBootState() - Invalid TableFormatRevision or TableContentRevision")
            << std::endl;
        return false;
    }
    Line(Debug(), "::PatchBootState() - Patching boot state") << std::endl;
    return true;
}

bool CWattmodeTable::PatchBootState()
{
    FirmwareBootValues boot;
    if (!BootPatchValues(&boot)) {
        return false;
    }
    std::uint32_t vddci = 0;
    for (const WattmodeStateEntry& entry : m_entries) {
        vddci = std::max<std::uint32_t>(vddci,
                                        Word(m_pTable.get() + entry.ClockInfoEntryOffset + kVddci));
    }
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState == 0) {
            continue;
        }
        std::uint8_t* record = m_pTable.get() + entry.ClockInfoEntryOffset;
        StoreWord(record + kVddc, boot.vddc);
        StoreWord(record + kVddci, vddci);
        StoreClock(record + kMemoryClock, boot.memoryClock);
        StoreClock(record + kEngineClock, boot.engineClock);
    }
    return true;
}
