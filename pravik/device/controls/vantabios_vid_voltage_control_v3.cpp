#include "pravik/device/controls/vantabios_vid_voltage_control_v3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <type_traits>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/vantabios_voltage_objects.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"

namespace {

using vbios_voltage::Address;
using vbios_voltage::Hex;

constexpr const char* kOwner = "CVANTABIOSVIDVoltageControlV3";

enum VoltageMode : std::uint8_t {
    kGpioLookup = 0,
    kI2CRegulator = 3,
    kPhaseLookup = 4,
    kFirstLeakage = 0x10,
    kLastLeakage = 0x13,
};

// Object layout: fields after the 4-byte header.
constexpr std::uint32_t kLookupMask = 8;
constexpr std::uint32_t kFirstEntry = 12;
constexpr std::uint32_t kEntrySize = 6;
constexpr std::uint32_t kRegulatorEnd = 8;

constexpr std::uint32_t kFirstVoltageId = 0xFF01;
constexpr std::uint32_t kLastVoltageId = 0xFF04;
// The SetVoltage command table's VDDC type and its mode that looks a voltage id up.
constexpr std::uint8_t kVDDCType = 1;
constexpr std::uint8_t kVoltageIdMode = 6;

bool IsLeakageMode(std::uint8_t mode)
{
    return mode >= kFirstLeakage && mode <= kLastLeakage;
}

const char* RegulatorName(std::uint8_t id)
{
    static const char* const kNames[] = {"UNKNOWN", "LM64",        "UNKNOWN", "VT1165",   "DS4402",
                                         "uP6266",  "REGULATOR_6", "VT1556M", "CHIL822x", "VT1586M",
                                         "uP1637",  "CHIL8214",    "uP1801",  "STL6788A"};
    return id < std::size(kNames) ? kNames[id] : "UNKNOWN";
}

const char* LineName(std::uint8_t code)
{
    static const char* const kNames[] = {"I2CLINE_DDC1",    "I2CLINE_DDC2",        "I2CLINE_DDC3",
                                         "I2CLINE_DDC4",    "I2CLINE_DDC5",        "I2CLINE_DDC7",
                                         "I2CLINE_SDA_SCL", "I2CLINE_DDC6(VGADDC)"};
    constexpr std::uint8_t kFirstLine = 0x90;
    return code >= kFirstLine && code - kFirstLine < static_cast<int>(std::size(kNames))
               ? kNames[code - kFirstLine]
               : "UNKNOWN";
}

void LogHeader(const CVANTABIOSVIDVoltageControlV3::ObjectHeader& header)
{
    Debug() << "sHeader.ucVoltageType = 0x" << Hex(header.voltageType) << std::endl;
    Debug() << "sHeader.usSize = 0x" << Hex(header.size) << std::endl;
    Debug() << "sHeader.ucVoltageMode = 0x" << Hex(header.voltageMode) << std::endl;
}

template <class Object>
bool ReadEntries(const vbios_voltage::VoltageObject& object, std::uint8_t count, Object& parsed)
{
    if (!vbios_voltage::HoldsEntries(object, kFirstEntry, count, kEntrySize, kOwner)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = object.bytes + kFirstEntry + i * kEntrySize;
        if constexpr (std::is_same_v<Object, CVANTABIOSVIDVoltageControlV3::LookupObject>) {
            parsed.entries.push_back({vbios::Dword(entry), vbios::Word(entry + 4)});
        } else {
            parsed.entries.push_back({vbios::Word(entry), vbios::Word(entry + 4)});
        }
    }
    return true;
}

}  // namespace

CVANTABIOSVIDVoltageControlV3::CVANTABIOSVIDVoltageControlV3(CGraphicsDevice* device)
    : CVoltageControl(device)
{
    ReadTable();
    Debug() << "CVANTABIOSVIDVoltageControlV3::CVANTABIOSVIDVoltageControlV3()" << std::endl;
    Debug() << "UseVantaVoltageObjectTable = " << m_bUseVantaVoltageObjectTable << std::endl;
    Debug() << "VDDCSupported = " << VDDCSupported << std::endl;
    Debug() << "VDDCISupported = " << VDDCISupported << std::endl;
    Debug() << "MVDDCSupported = " << MVDDCSupported << std::endl;
    Debug() << "MVDDQSupported = " << MVDDQSupported << std::endl;
}

void CVANTABIOSVIDVoltageControlV3::ReadTable()
{
    const std::uint8_t* image = m_pDevice->GetVBIOSImage();
    if (image == nullptr) {
        return;
    }
    vbios_voltage::LogRomHeaderRevision(m_pDevice, "vanta_rom_header->sHeader.");
    const vbios_voltage::VoltageObjectTable table =
        vbios_voltage::LocateVoltageObjectInfo(m_pDevice);
    if (table.table == nullptr) {
        return;
    }
    Debug() << "voltage_object_info_ptr->sHeader.ucTableContentRevision = "
            << unsigned{table.table[vbios::kTableContentRevision]} << std::endl;
    Debug() << "voltage_object_info_ptr->sHeader.ucTableFormatRevision = "
            << unsigned{table.table[vbios::kTableFormatRevision]} << std::endl;
    Debug() << "voltage_object_info_ptr = " << static_cast<const void*>(table.table) << std::endl;
    Debug() << "VoltageObjectInfoSize = " << table.size << std::endl;
    if (table.size == 0) {
        return;
    }
    Debug() << "Object Info Table being used, pVoltageObjectInfo = 0x" << Hex(Address(table.table))
            << std::endl;
    for (const vbios_voltage::VoltageObject& object :
         vbios_voltage::WalkObjects(table, vbios_voltage::SizeField::kWord2, kOwner)) {
        const ObjectHeader header{object.bytes[0], object.bytes[1], vbios::Word(object.bytes + 2)};
        Debug() << "ucVoltageType = " << unsigned{header.voltageType} << std::endl;
        Debug() << "ucVoltageMode  = 0x" << Hex(header.voltageMode) << std::endl;
        RecordObject(header, object.bytes, object.size, object.offset);
    }
    for (Rail rail : {kRailVDDC, kRailVDDCI, kRailMVDDC, kRailMVDDQ}) {
        if (m_Rails[rail].lookup) {
            BuildLookupMaps(rail);
        }
    }
    for (const LeakageObject& object : m_LeakageObjects) {
        BuildLeakageMap(object);
    }
    for (Rail rail : {kRailVDDC, kRailVDDCI, kRailMVDDC, kRailMVDDQ}) {
        if (m_Rails[rail].regulator) {
            LogRegulator(rail);
        }
    }
}

// Keeps a valid object of a mode this control reads; an object too short for its fields is
// an Error line and counts as absent.
void CVANTABIOSVIDVoltageControlV3::RecordObject(const ObjectHeader& header,
                                                 const std::uint8_t* bytes, std::uint32_t size,
                                                 std::uint32_t offset)
{
    const vbios_voltage::VoltageObject object{bytes, size, offset};
    const std::optional<Rail> rail = vbios_voltage::RailOfType(header.voltageType);
    if (header.voltageMode == kGpioLookup || header.voltageMode == kPhaseLookup) {
        LookupObject lookup{header, 0, 0, 0, {}};
        if (!vbios_voltage::HoldsEntries(object, kFirstEntry, 0, kEntrySize, kOwner) ||
            !ReadEntries(object, bytes[5], lookup)) {
            return;
        }
        lookup.gpioCntId = bytes[4];
        lookup.phaseDelay = bytes[6];
        lookup.mask = vbios::Dword(bytes + kLookupMask);
        m_bUseVantaVoltageObjectTable = true;
        (header.voltageMode == kGpioLookup ? m_bGpioTableSeen : m_bPhaseTableSeen) = true;
        if (rail) {
            m_Rails[*rail].lookup = std::move(lookup);
            RailSupported(*rail) = true;
        }
    } else if (header.voltageMode == kI2CRegulator) {
        if (!vbios_voltage::HoldsEntries(object, kRegulatorEnd, 0, 1, kOwner)) {
            return;
        }
        if (rail) {
            m_Rails[*rail].regulator =
                RegulatorObject{header, bytes[4], bytes[5], bytes[6], bytes[7]};
            RailSupported(*rail) = true;
        }
    } else if (IsLeakageMode(header.voltageMode)) {
        LeakageObject leakage{header, 0, {}};
        if (!vbios_voltage::HoldsEntries(object, kFirstEntry, 0, kEntrySize, kOwner) ||
            !ReadEntries(object, bytes[5], leakage)) {
            return;
        }
        leakage.cntlId = bytes[4];
        m_LeakageObjects.push_back(std::move(leakage));
    }
}

void CVANTABIOSVIDVoltageControlV3::BuildLookupMaps(Rail rail)
{
    RailState& state = m_Rails[rail];
    const LookupObject& object = *state.lookup;
    Debug() << "VANTA " << vbios_voltage::RailName(rail) << " Settings" << std::endl;
    Debug() << "=============" << std::endl;
    LogHeader(object.header);
    Debug() << "ucVoltageGpioCntId = 0x" << Hex(object.gpioCntId) << std::endl;
    Debug() << "ucGpioEntryNum = 0x" << Hex(object.entries.size()) << std::endl;
    Debug() << "ucPhaseDelay = 0x" << Hex(object.phaseDelay) << std::endl;
    Debug() << "ulGpioMaskVal = 0x" << Hex(object.mask) << std::endl;
    for (const LookupObject::Entry& entry : object.entries) {
        if (m_bGpioTableSeen) {
            state.vidLevels.emplace(entry.vid, entry.millivolts);
        }
        if (m_bPhaseTableSeen) {
            state.phaseLevels.emplace(entry.vid, entry.millivolts);
        }
    }
    const char* name = vbios_voltage::RailName(rail);
    for (const auto& [vid, millivolts] : state.vidLevels) {
        Debug() << "CVANTABIOSVIDVoltageControlV3() - VID of 0x" << Hex(vid)
                << " found in the VID to " << name << " map, it matches " << name << " = "
                << millivolts << std::endl;
    }
    for (const auto& [phase, millivolts] : state.phaseLevels) {
        if (rail == kRailVDDC) {
            Debug() << "CVANTABIOSVIDVoltageControlV3() - PhaseID of 0x" << Hex(phase)
                    << " found in the PhaseID to VDDC map, it matches VDDC = " << millivolts
                    << std::endl;
        } else {
            Debug() << "CVANTABIOSVIDVoltageControlV3() - PID of 0x" << Hex(phase)
                    << " found in the PhaseVID to " << name << " map, it matches " << name << " = "
                    << millivolts << std::endl;
        }
    }
}

void CVANTABIOSVIDVoltageControlV3::BuildLeakageMap(const LeakageObject& object)
{
    Debug() << "Leakage VDDC Settings" << std::endl;
    Debug() << "=============" << std::endl;
    LogHeader(object.header);
    Debug() << "ucLeakageCntlId = 0x" << Hex(object.cntlId) << std::endl;
    Debug() << "ucLeakageEntryNum = 0x" << Hex(object.entries.size()) << std::endl;
    Levels& levels = m_LeakageLevels[object.header.voltageMode - kFirstLeakage];
    for (const LeakageObject::Entry& entry : object.entries) {
        levels.emplace(entry.leakageId, entry.millivolts);
    }
}

void CVANTABIOSVIDVoltageControlV3::LogRegulator(Rail rail)
{
    const RegulatorObject& object = *m_Rails[rail].regulator;
    Debug() << "I2C " << vbios_voltage::RailName(rail) << " Settings" << std::endl;
    Debug() << "=============" << std::endl;
    LogHeader(object.header);
    Debug() << "ucVoltageRegulatorId = 0x" << Hex(object.regulatorId) << std::endl;
    Debug() << "ucVoltageControlI2cLine = 0x" << Hex(object.i2cLine) << std::endl;
    Debug() << "ucVoltageControlAddress = 0x" << Hex(object.address) << std::endl;
    Debug() << "ucVoltageControlOffset = 0x" << Hex(object.offset) << std::endl;
}

double CVANTABIOSVIDVoltageControlV3::GetRail(Rail rail)
{
    const RailState& state = m_Rails[rail];
    return state.lookup ? GetVoltageSetting(&*state.lookup, state.vidLevels) : 0.0;
}

bool CVANTABIOSVIDVoltageControlV3::SetRail(Rail rail, double volts)
{
    const RailState& state = m_Rails[rail];
    return m_bUseVantaVoltageObjectTable && state.lookup &&
           SetVoltageSetting(&*state.lookup, volts);
}

double CVANTABIOSVIDVoltageControlV3::GetVDDC()
{
    Debug() << "CVANTABIOSVIDVoltageControlV3::GetVDDC()" << std::endl;
    return GetRail(kRailVDDC);
}

bool CVANTABIOSVIDVoltageControlV3::SetVDDC(double volts)
{
    return SetRail(kRailVDDC, volts);
}

double CVANTABIOSVIDVoltageControlV3::GetVDDCI()
{
    return GetRail(kRailVDDCI);
}

bool CVANTABIOSVIDVoltageControlV3::SetVDDCI(double volts)
{
    return SetRail(kRailVDDCI, volts);
}

double CVANTABIOSVIDVoltageControlV3::GetMVDDC()
{
    return GetRail(kRailMVDDC);
}

bool CVANTABIOSVIDVoltageControlV3::SetMVDDC(double volts)
{
    return SetRail(kRailMVDDC, volts);
}

double CVANTABIOSVIDVoltageControlV3::GetMVDDQ()
{
    return GetRail(kRailMVDDQ);
}

bool CVANTABIOSVIDVoltageControlV3::SetMVDDQ(double volts)
{
    return SetRail(kRailMVDDQ, volts);
}

double CVANTABIOSVIDVoltageControlV3::GetVoltageSetting(const LookupObject* object,
                                                        const Levels& levels)
{
    if (object == nullptr) {
        return 0.0;
    }
    Debug() << "CVANTABIOSVIDVoltageControlV3::GetVoltageSetting() - getting Voltage via GPIO"
            << std::endl;
    const std::uint32_t index = m_pDevice->GetAdjustedVIDRegOffset(kVIDRegister);
    const std::uint32_t vid = m_pDevice->MMRegRead32(index) & object->mask;
    Debug() << "CVANTABIOSVIDVoltageControlV3::GetVoltageSetting() - current vid = 0x" << Hex(vid)
            << ", offset = 0x" << Hex(index) << std::endl;
    if (object->entries.empty()) {
        return 0.0;
    }
    const auto found = levels.find(vid);
    if (found == levels.end()) {
        return 0.0;
    }
    Debug() << "CVANTABIOSVIDVoltageControlV3::GetVoltageSetting() - vid of 0x" << Hex(vid)
            << " found in the gpio to Volt map, it matches Volt = " << found->second << std::endl;
    return found->second * 0.001;
}

bool CVANTABIOSVIDVoltageControlV3::SetVoltageSetting(const LookupObject* object, double volts)
{
    if (object == nullptr) {
        return false;
    }
    Debug() << "CVANTABIOSVIDVoltageControlV3::SetVoltageSetting() - setting Voltage via GPIO"
            << std::endl;
    const std::uint32_t target = vbios_voltage::TargetMillivolts(volts);
    Debug() << "CVANTABIOSVIDVoltageControlV3::SetVoltageSetting() - target Voltage = " << target
            << std::endl;
    const std::optional<Rail> rail = vbios_voltage::RailOfType(object->header.voltageType);
    if (!rail) {
        return false;
    }
    const Levels& levels = m_Rails[*rail].vidLevels;
    if (levels.empty()) {
        Error() << std::dec
                << "CVANTABIOSVIDVoltageControlV3::SetVoltageSetting() - no GPIO "
                   "table for the rail, nothing written"
                << std::endl;
        return false;
    }
    const std::uint32_t vid = vbios_voltage::ChooseVID(levels, target, kOwner);
    if ((vid & ~object->mask) != 0) {
        Warning() << std::dec << "CVANTABIOSVIDVoltageControlV3::SetVoltageSetting() - vid = 0x"
                  << Hex(vid) << " has bits outside the rail's mask 0x" << Hex(object->mask)
                  << ", they are not written" << std::endl;
    }
    const std::uint32_t old = m_pDevice->MMRegRead32(kVIDRegister);
    const std::uint32_t written = (old & ~object->mask) | (vid & object->mask);
    Debug() << "CVANTABIOSVIDVoltageControlV3::SetVoltageSetting() - old vid = " << old
            << std::endl;
    Debug() << "CVANTABIOSVIDVoltageControlV3::SetVoltageSetting() - new vid = " << written
            << std::endl;
    m_pDevice->MMRegWrite32(kVIDRegister, written);
    return true;
}

double CVANTABIOSVIDVoltageControlV3::GetMaxVDDC(std::uint32_t voltageId)
{
    Debug() << "CVANTABIOSVIDVoltageControlV3::GetMaxVDDC()" << std::endl;
    if (voltageId < kFirstVoltageId || voltageId > kLastVoltageId) {
        return 0.0;
    }
    return vbios_voltage::QueryVoltageLevel(m_pDevice, kVDDCType, kVoltageIdMode,
                                            static_cast<std::uint16_t>(voltageId), kOwner);
}

const CVANTABIOSVIDVoltageControlV3::Levels* CVANTABIOSVIDVoltageControlV3::LeakageLevelsOf(
    std::uint32_t voltageId) const
{
    switch (voltageId) {
    case 0xFF01:
        return &m_LeakageLevels[1];
    case 0xFF02:
        return &m_LeakageLevels[0];
    case 0xFF03:
        return &m_LeakageLevels[2];
    case 0xFF04:
        return &m_LeakageLevels[3];
    default:
        return nullptr;
    }
}

double CVANTABIOSVIDVoltageControlV3::GetLeakageVDDC(std::uint32_t voltageId)
{
    Debug() << "CVANTABIOSVIDVoltageControlV3::GetLeakageVDDC()" << std::endl;
    const std::uint32_t leakage = m_pDevice->GetLeakageID();
    const Levels* levels = LeakageLevelsOf(voltageId);
    if (levels == nullptr) {
        return 0.0;
    }
    if (levels->empty() || leakage == 0) {
        return static_cast<double>(std::lround(GetMaxVDDC(voltageId) * 1000));
    }
    std::uint32_t match = 0;
    std::uint32_t min = 0;
    const std::uint32_t max = levels->rbegin()->first;
    for (const auto& [id, millivolts] : *levels) {
        Debug() << "CVANTABIOSVIDVoltageControlV3::GetLeakageVDDC() - p.first  = " << id
                << std::endl;
        Debug() << "CVANTABIOSVIDVoltageControlV3::GetLeakageVDDC() - p.second  = " << millivolts
                << std::endl;
        if (match == 0 && id >= leakage) {
            match = id;
        }
        if (min == 0 && id != 0) {
            min = id;
        }
    }
    Debug() << "CVANTABIOSVIDVoltageControlV3::GetLeakageVDDC() - Matching VID = " << match
            << std::endl;
    Debug() << "CVANTABIOSVIDVoltageControlV3::GetLeakageVDDC() - Max VID = " << max << std::endl;
    Debug() << "CVANTABIOSVIDVoltageControlV3::GetLeakageVDDC() - Min VID = " << min << std::endl;
    if (match == 0 || leakage <= min) {
        match = min;
    }
    if (leakage >= max) {
        match = max;
    }
    const auto found = levels->find(match);
    return found != levels->end() ? found->second : 0.0;
}

bool CVANTABIOSVIDVoltageControlV3::GetVoltageList(std::uint32_t* list, std::uint32_t* count,
                                                   std::uint32_t rail)
{
    if (rail > kRailMVDDQ || !RailSupported(static_cast<Rail>(rail))) {
        return false;
    }
    vbios_voltage::ListLevels(m_Rails[rail].vidLevels, list, count);
    return true;
}

bool CVANTABIOSVIDVoltageControlV3::GetVoltageTable(char* text, std::uint32_t size,
                                                    std::uint32_t rail)
{
    if (rail > kRailMVDDQ || size == 0) {
        return false;
    }
    const RailState& state = m_Rails[rail];
    std::ostringstream out;
    out << "    " << vbios_voltage::RailName(static_cast<Rail>(rail)) << " Voltage Regulator = ";
    if (state.regulator) {
        out << RegulatorName(state.regulator->regulatorId) << "\n";
        out << "    I2C address = 0x" << std::hex << unsigned{state.regulator->address} << std::dec
            << "\n";
        out << "    I2C line = " << LineName(state.regulator->i2cLine) << "\n";
    } else {
        out << "NOT SUPPORTED\n";
    }
    if (state.lookup) {
        out << "    ====GPIO Table==== \n";
        for (const LookupObject::Entry& entry : state.lookup->entries) {
            char value[16];
            std::snprintf(value, sizeof value, "%08x", entry.vid);
            out << "    GPIO Value = 0x" << value << ": "
                << " Voltage Level = " << entry.millivolts << "\n";
        }
    }
    if (rail == kRailVDDC) {
        for (const LeakageObject& object : m_LeakageObjects) {
            out << "    ====Leakage Table==== \n";
            out << "    State " << object.header.voltageMode - kFirstLeakage << "    \n";
            for (const LeakageObject::Entry& entry : object.entries) {
                out << "    Leakage ID = 0x" << std::hex << entry.leakageId << std::dec << " : "
                    << "    Voltage Level = " << entry.millivolts << "\n";
            }
        }
    }
    const std::string written = out.str();
    const std::size_t length = std::min<std::size_t>(written.size(), size - 1);
    std::copy_n(written.begin(), length, text);
    text[length] = '\0';
    return true;
}
