#include "pravik/device/controls/vantabios_vid_voltage_control_v2.h"

#include <cmath>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"

namespace {

using vbios_voltage::Address;
using vbios_voltage::Hex;

constexpr const char* kOwner = "CVANTABIOSVIDVoltageControlV2";
constexpr std::uint8_t kRevision = 2;
constexpr std::uint32_t kEntryCount = 18;
constexpr std::uint32_t kFirstEntry = 22;
constexpr std::uint32_t kEntrySize = 4;
constexpr std::uint8_t kMaxVoltageType = 6;

// The line under a rail's heading.
const char* Underline(CVoltageControl::Rail rail)
{
    return rail == CVoltageControl::kRailVDDC ? "=============" : "==============";
}

// A GPIO object with its code table, or none with an Error line when the table does not fit.
std::optional<CVANTABIOSVIDVoltageControlV2::VoltageObject> ReadObject(
    const vbios_voltage::VoltageObject& object, const vbios_voltage::GpioControlBlock& control)
{
    if (!vbios_voltage::HoldsEntries(object, kFirstEntry, 0, kEntrySize, kOwner)) {
        return std::nullopt;
    }
    const std::uint8_t count = object.bytes[kEntryCount];
    if (!vbios_voltage::HoldsEntries(object, kFirstEntry, count, kEntrySize, kOwner)) {
        return std::nullopt;
    }
    CVANTABIOSVIDVoltageControlV2::VoltageObject parsed{control, {}};
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = object.bytes + kFirstEntry + i * kEntrySize;
        parsed.entries.push_back({vbios::Word(entry), vbios::Word(entry + 2)});
    }
    return parsed;
}

}  // namespace

CVANTABIOSVIDVoltageControlV2::CVANTABIOSVIDVoltageControlV2(CGraphicsDevice* device)
    : CVoltageControl(device)
{
    ReadTable();
    Debug() << "CVANTABIOSVIDVoltageControlV2::CVANTABIOSVIDVoltageControlV2()" << std::endl;
    Debug() << "UseVantaVoltageObjectTable = " << m_bUseVantaVoltageObjectTable << std::endl;
    Debug() << "VDDCSupported = " << VDDCSupported << std::endl;
    Debug() << "VDDCISupported = " << VDDCISupported << std::endl;
    Debug() << "MVDDCSupported = " << MVDDCSupported << std::endl;
    Debug() << "MVDDQSupported = " << MVDDQSupported << std::endl;
}

void CVANTABIOSVIDVoltageControlV2::ReadTable()
{
    const std::uint8_t* image = m_pDevice->GetVBIOSImage();
    if (image == nullptr) {
        return;
    }
    vbios_voltage::LogRomHeaderRevision(m_pDevice, "vanta_rom_header->sHeader.");
    const vbios_voltage::VoltageObjectTable table =
        vbios_voltage::LocateVoltageObjectInfo(m_pDevice);
    if (table.table == nullptr || table.table[vbios::kTableContentRevision] != kRevision) {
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
    m_bUseVantaVoltageObjectTable = true;
    Debug() << "Object Info Table being used, pVoltageObjectInfo = 0x" << Hex(Address(table.table))
            << std::endl;
    for (const vbios_voltage::VoltageObject& object :
         vbios_voltage::WalkObjects(table, vbios_voltage::SizeField::kByte1, kOwner)) {
        const std::optional<vbios_voltage::GpioControlBlock> control =
            vbios_voltage::ReadControlBlock(object, kOwner);
        if (!control) {
            continue;
        }
        Debug() << "ucVoltageType = " << unsigned{control->voltageType} << std::endl;
        Debug() << "pVantaVoltageObject->asControl.ucVoltageControlId  = 0x"
                << Hex(control->controlId) << std::endl;
        const std::optional<Rail> rail = vbios_voltage::RailOfType(control->voltageType);
        if (control->controlId != vbios_voltage::kGpioControl || !rail) {
            continue;
        }
        if (std::optional<VoltageObject> parsed = ReadObject(object, *control)) {
            m_Rails[*rail].object = std::move(parsed);
            RailSupported(*rail) = true;
        }
    }
    for (Rail rail : {kRailVDDC, kRailVDDCI, kRailMVDDC, kRailMVDDQ}) {
        if (RailSupported(rail)) {
            BuildMap(rail);
        }
    }
}

void CVANTABIOSVIDVoltageControlV2::BuildMap(Rail rail)
{
    const char* name = vbios_voltage::RailName(rail);
    const VoltageObject& object = *m_Rails[rail].object;
    std::map<std::uint32_t, std::uint32_t>& levels = m_Rails[rail].levels;
    Debug() << name << " Settings" << std::endl;
    Debug() << Underline(rail) << std::endl;
    vbios_voltage::LogControlBlock(object.control, "]    = 0x");
    Debug() << "asFormula.ucNumOfVoltageEntries   = 0x" << Hex(object.entries.size()) << std::endl;
    for (const VoltageObject::Entry& entry : object.entries) {
        const auto [found, inserted] = levels.emplace(entry.code, entry.millivolts);
        if (inserted || rail != kRailVDDC) {
            continue;
        }
        const auto highest = static_cast<std::uint32_t>(std::lround(GetMaxVDDC(0) * 1000));
        if (found->second != highest) {
            Debug() << "Duplicate VID entry found. Changing VID = 0x" << Hex(entry.code) << " from "
                    << found->second << " to " << highest << std::endl;
            found->second = highest;
        }
    }
    for (const auto& [code, millivolts] : levels) {
        Debug() << "CVANTABIOSVIDVoltageControlV2() - VID of 0x" << Hex(code)
                << " found in the VID to " << name << " map, it matches " << name << " = "
                << millivolts << std::endl;
    }
}

CVANTABIOSVIDVoltageControlV2::RailState* CVANTABIOSVIDVoltageControlV2::RailOfType(
    std::uint8_t voltageType)
{
    const std::optional<Rail> rail = vbios_voltage::RailOfType(voltageType);
    return rail ? &m_Rails[*rail] : nullptr;
}

double CVANTABIOSVIDVoltageControlV2::GetRail(Rail rail)
{
    if (!RailSupported(rail) || !m_bUseVantaVoltageObjectTable) {
        return 0.0;
    }
    return GetVoltageSetting(&*m_Rails[rail].object);
}

bool CVANTABIOSVIDVoltageControlV2::SetRail(Rail rail, double volts)
{
    if (!m_bUseVantaVoltageObjectTable || !m_Rails[rail].object) {
        return false;
    }
    return SetVoltageSetting(&*m_Rails[rail].object, volts);
}

double CVANTABIOSVIDVoltageControlV2::GetVDDC()
{
    Debug() << "CVANTABIOSVIDVoltageControlV2::GetVDDC()" << std::endl;
    return GetRail(kRailVDDC);
}

bool CVANTABIOSVIDVoltageControlV2::SetVDDC(double volts)
{
    return SetRail(kRailVDDC, volts);
}

double CVANTABIOSVIDVoltageControlV2::GetVDDCI()
{
    return GetRail(kRailVDDCI);
}

bool CVANTABIOSVIDVoltageControlV2::SetVDDCI(double volts)
{
    return SetRail(kRailVDDCI, volts);
}

double CVANTABIOSVIDVoltageControlV2::GetMVDDC()
{
    return GetRail(kRailMVDDC);
}

bool CVANTABIOSVIDVoltageControlV2::SetMVDDC(double volts)
{
    return SetRail(kRailMVDDC, volts);
}

double CVANTABIOSVIDVoltageControlV2::GetMVDDQ()
{
    return GetRail(kRailMVDDQ);
}

bool CVANTABIOSVIDVoltageControlV2::SetMVDDQ(double volts)
{
    return SetRail(kRailMVDDQ, volts);
}

bool CVANTABIOSVIDVoltageControlV2::GetVDDCVID(std::uint32_t* vid)
{
    return VDDCSupported && GetVIDSetting(&*m_Rails[kRailVDDC].object, vid);
}

bool CVANTABIOSVIDVoltageControlV2::GetVoltageList(std::uint32_t* list, std::uint32_t* count,
                                                   std::uint32_t rail)
{
    if (rail > kRailMVDDQ || !RailSupported(static_cast<Rail>(rail))) {
        return false;
    }
    vbios_voltage::ListLevels(m_Rails[rail].levels, list, count);
    return true;
}

bool CVANTABIOSVIDVoltageControlV2::GetVIDSetting(const VoltageObject* object, std::uint32_t* vid)
{
    return object != nullptr &&
           vbios_voltage::ReadGpioVID(m_pDevice, object->control,
                                      "CVANTABIOSVIDVoltageControlV2::GetVIDSetting() - ", vid);
}

double CVANTABIOSVIDVoltageControlV2::GetVoltageSetting(const VoltageObject* object)
{
    if (object == nullptr) {
        return 0.0;
    }
    Debug() << "pVantaVoltageObject->asControl.ucVoltageControlId == "
            << unsigned{object->control.controlId} << std::endl;
    Debug() << "CVANTABIOSVIDVoltageControlV2::GetVoltageSetting() - getting Voltage via GPIO"
            << std::endl;
    const std::uint32_t index = m_pDevice->GetAdjustedVIDRegOffset(object->control.gpioIndex);
    const std::uint32_t reg = m_pDevice->MMRegRead32(index);
    Debug() << "CVANTABIOSVIDVoltageControlV2::GetVoltageSetting() - current GPIO_REG = 0x"
            << Hex(reg) << ", offset = 0x" << Hex(index) << std::endl;
    const std::uint32_t vid = vbios_voltage::AssembleVID(reg, object->control.shifts) & 0xFFFF;
    const RailState* rail = RailOfType(object->control.voltageType);
    if (object->entries.empty() || rail == nullptr) {
        return 0.0;
    }
    const auto found = rail->levels.find(vid);
    if (found == rail->levels.end()) {
        return 0.0;
    }
    Debug() << "CVANTABIOSVIDVoltageControlV2::GetVoltageSetting() - vid of 0x" << Hex(vid)
            << " found in the VID to Volt map, it matches Volt = " << found->second << std::endl;
    return found->second * 0.001;
}

bool CVANTABIOSVIDVoltageControlV2::SetVoltageSetting(const VoltageObject* object, double volts)
{
    if (object == nullptr || object->control.controlId != vbios_voltage::kGpioControl) {
        return false;
    }
    Debug() << "CVANTABIOSVIDVoltageControlV2::SetVoltageSetting() - setting Voltage via GPIO"
            << std::endl;
    const std::uint32_t target = vbios_voltage::TargetMillivolts(volts);
    Debug() << "CVANTABIOSVIDVoltageControlV2::SetVoltageSetting() - target Voltage = " << target
            << std::endl;
    const RailState* rail = RailOfType(object->control.voltageType);
    if (rail == nullptr) {
        return false;
    }
    if (rail->levels.empty()) {
        Error() << "CVANTABIOSVIDVoltageControlV2::SetVoltageSetting() - the "
                   "object lists no VID codes, nothing written"
                << std::endl;
        return false;
    }
    const std::uint32_t vid = vbios_voltage::ChooseVID(rail->levels, target, kOwner);
    const std::uint32_t index = object->control.gpioIndex;
    const std::uint32_t reg =
        vbios_voltage::PlaceVID(m_pDevice->MMRegRead32(index), vid, object->control.shifts);
    Debug() << "CVANTABIOSVIDVoltageControlV2::SetVoltageSetting() - writing new GPIO_REG = 0x"
            << Hex(reg) << ", offset = 0x" << Hex(index) << std::endl;
    m_pDevice->MMRegWrite32(index, reg);
    return true;
}

double CVANTABIOSVIDVoltageControlV2::GetMaxVDDC(std::uint32_t /*voltageId*/)
{
    Debug() << "CVANTABIOSVIDVoltageControlV2::GetMaxVDDC()" << std::endl;
    return vbios_voltage::QueryVoltageLevel(m_pDevice, kMaxVoltageType, 0, 0, kOwner);
}
