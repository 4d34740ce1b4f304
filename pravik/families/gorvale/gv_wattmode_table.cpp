#include "pravik/families/gorvale/gv_wattmode_table.h"

#include <algorithm>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/device/wattmode_table_layout.h"

using namespace wattmode;

namespace {

// Firmware information as the mode-0 reads and the boot patch take it.
constexpr std::uint32_t kFirmwareBootUpVddci = 78;  // u16
constexpr std::uint32_t kFirmwareVddciReadSize = 80;

// The firmware information when it is at least size bytes long.
const std::uint8_t* FirmwareInfoOf(const std::uint8_t* image, std::uint32_t size)
{
    const std::uint8_t* firmware = image != nullptr ? VANTABIOS_GetFirmwareInfo(image) : nullptr;
    return firmware != nullptr && Word(firmware) >= size ? firmware : nullptr;
}

// Format 1 from content 4 on, format 2 from content 1 on; the VDDCI from 2.2 on.
bool FirmwareGivesModeZero(const std::uint8_t* firmware, bool vddci)
{
    const std::uint8_t format = firmware[kFormatRevision];
    const std::uint8_t content = firmware[kContentRevision];
    if (vddci) {
        return format == 2 && content >= 2;
    }
    return (format == 1 && content >= 4) || (format == 2 && content >= 1);
}

}  // namespace

// What a per-level read takes: its lines, the firmware's field for mode 0 (0: none) and the
// record's field and width (3: a 24-bit clock).
struct CGVWattmodeTable::LevelField {
    const char* modeLine;
    const char* revisionLine;
    const char* returningLine;
    std::uint32_t firmwareField;
    unsigned firmwareWidth;
    bool vddci;
    std::uint32_t recordField;
    unsigned recordWidth;
};

std::unique_ptr<CWattmodeTable> CGVWattmodeTable::Clone()
{
    return CloneOf(*this);
}

const char* CGVWattmodeTable::GetClassName()
{
    return "CGVWattmodeTable";
}

std::uint32_t CGVWattmodeTable::GetClockInfoVDDCI()
{
    return ClockRecordInside(m_bootClockInfoOffset)
               ? Word(m_pTable.get() + m_bootClockInfoOffset + kVddci)
               : 0;
}

bool CGVWattmodeTable::FirmwareValue(const LevelField& field, std::uint32_t mode,
                                     std::uint32_t* value)
{
    if (mode != 0 || field.firmwareField == 0) {
        return false;
    }
    const std::uint32_t size = field.vddci ? kFirmwareVddciReadSize : kFirmwareReadSize;
    const std::uint8_t* firmware = FirmwareInfoOf(m_pImage, size);
    if (firmware == nullptr || !FirmwareGivesModeZero(firmware, field.vddci)) {
        return false;
    }
    const std::uint8_t* at = firmware + field.firmwareField;
    *value = field.firmwareWidth == 4 ? Dword(at) : Word(at);
    Line(Debug(), field.revisionLine) << std::endl;
    Line(Debug(), field.returningLine) << *value << std::endl;
    return true;
}

bool CGVWattmodeTable::FirmwareVoltage(std::uint32_t mode, bool vddci, std::uint32_t* value)
{
    return FirmwareValue(VoltageField(vddci), mode, value);
}

std::uint32_t CGVWattmodeTable::LevelValue(const LevelField& field, std::uint32_t mode,
                                           std::uint32_t level)
{
    std::uint32_t value = 0;
    if (FirmwareValue(field, mode, &value)) {
        return value;
    }
    if (const std::uint8_t* record = FindStateById(mode, level)) {
        const std::uint8_t* at = record + field.recordField;
        value = field.recordWidth == 3 ? Clock(at) : field.recordWidth == 2 ? Word(at) : at[0];
    }
    Line(Debug(), field.modeLine) << mode << ", state = " << level << ", value = " << value
                                  << std::endl;
    return value;
}

std::uint32_t CGVWattmodeTable::GetEngineClock(std::uint32_t mode, std::uint32_t level)
{
    static constexpr LevelField kField = {
        "::GetEngineClock() mode = ",
        "::GetEngineClock() - Corret TableFormatRevision and TableContentRevision for boot state "
        "patching",
        "::GetEngineClock() - Returning engine clock = ",
        kFirmwareEngineClock,
        4,
        false,
        kEngineClock,
        3};
    return LevelValue(kField, mode, level);
}

std::uint32_t CGVWattmodeTable::GetMemoryClock(std::uint32_t mode, std::uint32_t level)
{
    static constexpr LevelField kField = {
        "::GetMemoryClock() mode = ",
        "::GetMemoryClock() - Corret TableFormatRevision and TableContentRevision for boot state "
        "patching",
        "::GetMemoryClock() - Returning memory clock = ",
        kFirmwareMemoryClock,
        4,
        false,
        kMemoryClock,
        3};
    return LevelValue(kField, mode, level);
}

const CGVWattmodeTable::LevelField& CGVWattmodeTable::VoltageField(bool vddci)
{
    static constexpr LevelField kVddcField = {
        "::GetVDDC() mode = ",
        "::GetVDDC() - Correct TableFormatRevision and TableContentRevision for boot state "
        "patching",
        "::GetVDDC() - Returning vddc = ",
        kFirmwareBootUpVddc,
        2,
        false,
        kVddc,
        2};
    static constexpr LevelField kVddciField = {
        "::GetVDDCI() mode = ",
        "::GetVDDCI() - Correct TableFormatRevision and TableContentRevision for boot state "
        "patching",
        "::GetVDDCI() - Returning vddci = ",
        kFirmwareBootUpVddci,
        2,
        true,
        kVddci,
        2};
    return vddci ? kVddciField : kVddcField;
}

std::uint32_t CGVWattmodeTable::GetVDDC(std::uint32_t mode, std::uint32_t level)
{
    return LevelValue(VoltageField(false), mode, level);
}

std::uint32_t CGVWattmodeTable::GetVDDCI(std::uint32_t mode, std::uint32_t level)
{
    return LevelValue(VoltageField(true), mode, level);
}

std::uint32_t CGVWattmodeTable::GetPCIEGen(std::uint32_t mode, std::uint32_t level)
{
    static constexpr LevelField kField = {
        "::GetPCIEGen() mode = ", "", "", 0, 0, false, kPCIEGen, 1};
    return LevelValue(kField, mode, level);
}

bool CGVWattmodeTable::GetMaxPCIEGen(std::uint32_t mode, std::uint8_t* gen)
{
    std::uint8_t maximum = 0;
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.StateIndex != mode) {
            continue;
        }
        if (const std::uint8_t* record = FindStateById(mode, entry.DPMState)) {
            maximum = std::max(maximum, record[kPCIEGen]);
        }
    }
    Line(Debug(), "::GetMaxPCIEGen() max_pcie_gen = ") << unsigned{maximum} << std::endl;
    *gen = maximum;
    return true;
}

bool CGVWattmodeTable::GetNumDPMStates(std::uint32_t mode, std::uint16_t* count)
{
    const std::uint8_t* state =
        mode < m_numWMModes ? FindStateEntry(mode, m_pTable.get()) : nullptr;
    if (state == nullptr) {
        return false;
    }
    *count = state[0];
    return true;
}

const std::uint8_t* CGVWattmodeTable::BootPatchFirmware(std::uint32_t size)
{
    const std::uint8_t* firmware = FirmwareInfoOf(m_pImage, size);
    if (firmware == nullptr) {
        Line(Debug(), "::PatchBootState() - failed to retrieve VANTA_FIRMWARE_INFO_V1_4 ptr")
            << std::endl;
        return nullptr;
    }
    if (firmware[kFormatRevision] != 2 || firmware[kContentRevision] < 2) {
        Line(Debug(), "::PatchBootState() - Invalid TableFormatRevision or TableContentRevision")
            << std::endl;
        return nullptr;
    }
    Line(Debug(), "::PatchBootState() - Patching boot state") << std::endl;
    return firmware;
}

bool CGVWattmodeTable::PatchBootState()
{
    const std::uint8_t* firmware = BootPatchFirmware(kFirmwareVddciReadSize);
    if (firmware == nullptr) {
        return false;
    }
    for (const WattmodeStateEntry& entry : m_entries) {
        if (entry.BootState == 0) {
            continue;
        }
        std::uint8_t* record = m_pTable.get() + entry.ClockInfoEntryOffset;
        StoreClock(record + kEngineClock, Dword(firmware + kFirmwareEngineClock));
        StoreClock(record + kMemoryClock, Dword(firmware + kFirmwareMemoryClock));
        StoreWord(record + kVddc, Word(firmware + kFirmwareBootUpVddc));
        StoreWord(record + kVddci, Word(firmware + kFirmwareBootUpVddci));
    }
    return true;
}
