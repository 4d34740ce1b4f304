#include "pravik/device/controls/vantabios_vid_voltage_control.h"

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

using vbios_voltage::Address;
using vbios_voltage::FormulaObject;
using vbios_voltage::Hex;

constexpr const char* kOwner = "CVANTABIOSVIDVoltageControl";
// The GPIO group select register (bits 7:6) and the first of the four pin registers it
// selects from.
constexpr std::uint32_t kGpioGroupSelect = 399;
constexpr std::uint32_t kFirstPinRegister = 414;
constexpr std::uint32_t kMaxFormulaSteps = 32;
// The SetVoltage command table's voltage type for the maximum VDDC of the fitted chip.
constexpr std::uint8_t kMaxVoltageType = 6;

}  // namespace

CVANTABIOSVIDVoltageControl::CVANTABIOSVIDVoltageControl(CGraphicsDevice* device)
    : CVoltageControl(device)
{
    ReadTable();
    Debug() << "CVANTABIOSVIDVoltageControl::CVANTABIOSVIDVoltageControl()" << std::endl;
    Debug() << "UseVantaVoltageObjectTable = " << m_bUseVantaVoltageObjectTable << std::endl;
    Debug() << "VDDCSupported = " << VDDCSupported << std::endl;
}

void CVANTABIOSVIDVoltageControl::ReadTable()
{
    const std::uint8_t* image = m_pDevice->GetVBIOSImage();
    if (image == nullptr) {
        return;
    }
    vbios_voltage::LogRomHeaderRevision(m_pDevice, "vanta_comm_tbl_header->");
    const vbios_voltage::VoltageObjectTable table =
        vbios_voltage::LocateVoltageObjectInfo(m_pDevice);
    Debug() << "voltage_object_info_ptr = " << static_cast<const void*>(table.table) << std::endl;
    Debug() << "VoltageObjectInfoSize = " << table.size << std::endl;
    if (table.table == nullptr || table.size == 0) {
        return;
    }
    m_bUseVantaVoltageObjectTable = true;
    Debug() << "Object Info Table being used, pVoltageObjectInfo = 0x" << Hex(Address(table.table))
            << std::endl;
    for (const vbios_voltage::VoltageObject& object :
         vbios_voltage::WalkObjects(table, vbios_voltage::SizeField::kByte1, kOwner)) {
        std::optional<FormulaObject> formula = vbios_voltage::ReadFormulaObject(object, kOwner);
        if (!formula) {
            continue;
        }
        Debug() << "ucVoltageType = " << unsigned{formula->control.voltageType} << std::endl;
        Debug() << "pVantaVoltageObject->asControl.ucVoltageControlId  = 0x"
                << Hex(formula->control.controlId) << std::endl;
        if (formula->control.voltageType == vbios_voltage::kVDDC &&
            formula->control.controlId == vbios_voltage::kGpioControl) {
            m_VDDCObject = std::move(formula);
            VDDCSupported = true;
        }
    }
    if (m_VDDCObject) {
        BuildMap();
    }
}

void CVANTABIOSVIDVoltageControl::BuildMap()
{
    const FormulaObject& object = *m_VDDCObject;
    vbios_voltage::LogControlBlock(object.control, "] = 0x");
    Debug() << "asFormula.ucBaseVID               = 0x" << Hex(object.baseVID) << std::endl;
    Debug() << "asFormula.ucFlag                  = 0x" << Hex(object.flag) << std::endl;
    Debug() << "asFormula.ucNumOfVoltageEntries   = 0x" << Hex(object.vids.size()) << std::endl;
    Debug() << "asFormula.usVoltageBaseLevel      = 0x" << Hex(object.baseLevel) << std::endl;
    Debug() << "asFormula.usVoltageStep           = 0x" << Hex(object.step) << std::endl;
    std::uint32_t level = object.baseLevel;
    std::optional<std::uint8_t> previous;
    for (std::uint8_t vid : object.vids) {
        if (vid != previous) {
            m_VIDToVDDC[vid] = level;
            Debug() << "CVANTABIOSVIDVoltageControl::VID mapping - VID = 0x" << Hex(vid)
                    << ", voltage = " << level << std::endl;
        }
        previous = vid;
        level += object.step;
    }
}

double CVANTABIOSVIDVoltageControl::GetVDDC()
{
    Debug() << "CVANTABIOSVIDVoltageControl::GetVDDC()" << std::endl;
    if (!VDDCSupported || !m_bUseVantaVoltageObjectTable) {
        return 0.0;
    }
    return GetVoltageSetting(&*m_VDDCObject);
}

bool CVANTABIOSVIDVoltageControl::SetVDDC(double volts)
{
    if (!m_bUseVantaVoltageObjectTable || !m_VDDCObject) {
        return false;
    }
    return SetVoltageSetting(&*m_VDDCObject, volts);
}

bool CVANTABIOSVIDVoltageControl::GetVDDCVID(std::uint32_t* vid)
{
    return VDDCSupported && GetVIDSetting(&*m_VDDCObject, vid);
}

bool CVANTABIOSVIDVoltageControl::GetVoltageList(std::uint32_t* list, std::uint32_t* count,
                                                 std::uint32_t rail)
{
    if (rail != kRailVDDC || !VDDCSupported) {
        return false;
    }
    vbios_voltage::ListLevels(m_VIDToVDDC, list, count);
    return true;
}

bool CVANTABIOSVIDVoltageControl::GetVIDSetting(const FormulaObject* object, std::uint32_t* vid)
{
    return object != nullptr && vbios_voltage::ReadGpioVID(m_pDevice, object->control, "", vid);
}

double CVANTABIOSVIDVoltageControl::GetVoltageSetting(const FormulaObject* object)
{
    if (object == nullptr) {
        return 0.0;
    }
    Debug() << "pVantaVoltageObject->asControl.ucVoltageControlId == "
            << unsigned{object->control.controlId} << std::endl;
    if (object->control.controlId != vbios_voltage::kGpioControl) {
        return 0.0;
    }
    Debug() << "CVANTABIOSVIDVoltageControl::GetVoltageSetting() - getting VDDC via GPIO"
            << std::endl;
    const std::uint32_t group = (m_pDevice->MMRegRead32(kGpioGroupSelect) >> 6) & 0x3;
    const std::uint32_t reg = m_pDevice->MMRegRead32(kFirstPinRegister + group);
    Debug() << "CVANTABIOSVIDVoltageControl::GetVoltageSetting() - GPIO_REG = 0x" << Hex(reg)
            << std::endl;
    const std::uint32_t vid = vbios_voltage::AssembleVID(reg, object->control.shifts) & 0xFFFF;
    if (object->vids.empty()) {
        const std::int32_t millivolts =
            (static_cast<std::int32_t>(vid) - object->baseVID) * object->step + object->baseLevel;
        return millivolts * 0.001;
    }
    const auto found = m_VIDToVDDC.find(vid);
    if (found == m_VIDToVDDC.end()) {
        for (std::size_t i = 0; i < object->vids.size(); ++i) {
            Debug() << "CVANTABIOSVIDVoltageControl::GetVoltageSetting() - entry " << i
                    << ", VID = 0x" << Hex(object->vids[i])
                    << ", VDDC = " << (object->baseLevel + i * object->step) * 0.001 << std::endl;
        }
        return 0.0;
    }
    Debug() << "CVANTABIOSVIDVoltageControl::GetVoltageSetting() - vid of 0x" << Hex(vid)
            << " found in the VID to VDDC map, it matches VDDC = " << found->second << std::endl;
    return found->second * 0.001;
}

std::optional<std::uint32_t> CVANTABIOSVIDVoltageControl::FormulaVID(const FormulaObject& object,
                                                                     std::uint32_t target)
{
    if (target <= object.baseLevel) {
        return 0;
    }
    for (std::uint32_t n = 1; n <= kMaxFormulaSteps; ++n) {
        if (object.baseLevel + n * object.step >= target) {
            return n;
        }
    }
    Error() << std::dec
            << "CVANTABIOSVIDVoltageControl::SetVoltageSetting() - target Voltage = " << target
            << " lies beyond " << kMaxFormulaSteps << " steps of the formula, nothing written"
            << std::endl;
    return std::nullopt;
}

bool CVANTABIOSVIDVoltageControl::SetVoltageSetting(const FormulaObject* object, double volts)
{
    if (object == nullptr || object->control.controlId != vbios_voltage::kGpioControl) {
        return false;
    }
    Debug() << "CVANTABIOSVIDVoltageControl::SetVoltageSetting() - setting VDDC via GPIO"
            << std::endl;
    const std::uint32_t target = vbios_voltage::TargetMillivolts(volts);
    Debug() << "CVANTABIOSVIDVoltageControl::SetVoltageSetting() - target Voltage = " << target
            << std::endl;
    std::optional<std::uint32_t> vid;
    if (!m_VIDToVDDC.empty()) {
        Debug() << "CVANTABIOSVIDVoltageControl::SetVoltageSetting() - using VID to VOLT map"
                << std::endl;
        vid = vbios_voltage::ChooseVID(m_VIDToVDDC, target, kOwner);
    } else {
        vid = FormulaVID(*object, target);
    }
    if (!vid) {
        return false;
    }
    const std::uint32_t reg = m_pDevice->MMRegRead32(object->control.gpioIndex);
    Debug() << "CVANTABIOSVIDVoltageControl::SetVoltageSetting() - Matching VID = " << *vid
            << std::endl;
    Debug() << "CVANTABIOSVIDVoltageControl::SetVoltageSetting() - old GPIO_REG = 0x" << Hex(reg)
            << std::endl;
    m_pDevice->MMRegWrite32(object->control.gpioIndex,
                            vbios_voltage::PlaceVID(reg, *vid, object->control.shifts));
    return true;
}

double CVANTABIOSVIDVoltageControl::GetMaxVDDC(std::uint32_t /*voltageId*/)
{
    Debug() << "CVANTABIOSVIDVoltageControl::GetMaxVDDC()" << std::endl;
    if (m_pDevice->GetVBIOSImage() == nullptr) {
        return 0.0;
    }
    Debug() << "CVANTABIOSVIDVoltageControl::GetMaxVDDC() - VANTABIOS command table rev = "
            << vbios_voltage::RomHeaderRevision(m_pDevice).content << std::endl;
    return vbios_voltage::QueryVoltageLevel(m_pDevice, kMaxVoltageType, 0, 0, kOwner);
}
