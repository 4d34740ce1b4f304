// How the board voltage control chooses its regulators: the I2C regulator objects of the video
// BIOS, then the board rows of the device's family, each regulator kept only when it answers.
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/board/hardware_voltage_control.h"
#include "pravik/board/regulators/i2c_voltage_control_belgo_mvddc.h"
#include "pravik/board/regulators/i2c_voltage_control_belgo_vddc.h"
#include "pravik/board/regulators/i2c_voltage_control_chil8214.h"
#include "pravik/board/regulators/i2c_voltage_control_chil8225.h"
#include "pravik/board/regulators/i2c_voltage_control_chil8228.h"
#include "pravik/board/regulators/i2c_voltage_control_dunsk_mvddc.h"
#include "pravik/board/regulators/i2c_voltage_control_dunsk_vddc.h"
#include "pravik/board/regulators/i2c_voltage_control_fennic_mvddc.h"
#include "pravik/board/regulators/i2c_voltage_control_fennic_mvddq.h"
#include "pravik/board/regulators/i2c_voltage_control_ir3564.h"
#include "pravik/board/regulators/i2c_voltage_control_stl6788a.h"
#include "pravik/board/regulators/i2c_voltage_control_trasp_mvddc.h"
#include "pravik/board/regulators/i2c_voltage_control_trasp_vddc.h"
#include "pravik/board/regulators/i2c_voltage_control_up6266.h"
#include "pravik/board/regulators/i2c_voltage_control_vt1165.h"
#include "pravik/board/regulators/i2c_voltage_control_vt1556m.h"
#include "pravik/board/regulators/vid_volt_ilvar.h"
#include "pravik/board/regulators/vid_volt_ilvar_nelko.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"

namespace {

using board_codes::BoardRow;
using vbios_voltage::Hex;

constexpr const char* kTableOwner = "CHardwareVoltageControl::ReadVoltageObjectInfo";
constexpr std::uint8_t kI2CRegulatorMode = 3;
// Type, mode, size, then the regulator id, line code and address.
constexpr std::uint32_t kRegulatorIdByte = 4;
constexpr std::uint32_t kLineCodeByte = 5;
constexpr std::uint32_t kAddressByte = 6;
constexpr std::uint32_t kRegulatorObjectSize = 7;
constexpr std::size_t kBoardCodeLength = 4;

// The table's regulator ids.
enum RegulatorId : std::uint8_t {
    kVT1165Id = 3,
    kUP6266Id = 5,
    kSTL6788AId = 6,
    kVT1556MId = 7,
    kCHL8228Id = 8,
    kCHL8214Id = 11,
    kUP6266BoardId = 12,
    kSTL6788AOtherId = 13,
    kIR3564Id = 14,
};

// The voltage-device-type flags a regulator sets.
enum DeviceType : std::uint32_t {
    kTypeL6788A = 0,
    kTypeCHL8214 = 1,
    kTypeVT1556M = 2,
    kTypeCHL8228 = 3,
    kTypeCHL8228Outputs = 4,
    kTypeVT1165 = 7,
    kTypeUP6266 = 8,
    kTypeUP6266Board = 9,
    kTypeMarkedBoard = 10,
    kTypeIR3564 = 11,
};

constexpr std::uint32_t kSorlenLine = 2;
constexpr std::uint32_t kFaskoLine = 3;
constexpr std::uint32_t kIlvarVDDCILine = 6;

}  // namespace

template <class Driver, class... Arguments>
CHardwareVoltageControl::Maker CHardwareVoltageControl::I2CRegulator(Arguments... arguments)
{
    return [this, arguments...] {
        return std::make_unique<Driver>(m_pDevice->GetI2CControl(), arguments...);
    };
}

CHardwareVoltageControl::Maker CHardwareVoltageControl::VT1165(std::uint8_t address,
                                                               std::uint32_t line)
{
    return I2CRegulator<CI2CVoltageControlVT1165>(line, address);
}

CHardwareVoltageControl::Maker CHardwareVoltageControl::VT1556M(std::uint8_t address)
{
    return I2CRegulator<CI2CVoltageControlVT1556M>(kRegulatorLine, address);
}

CHardwareVoltageControl::Maker CHardwareVoltageControl::CHL8228(std::uint8_t address,
                                                                std::uint8_t output)
{
    return I2CRegulator<CI2CVoltageControlCHIL8228>(kRegulatorLine, address, output);
}

CHardwareVoltageControl::Maker CHardwareVoltageControl::CHL8214(std::uint8_t address)
{
    return I2CRegulator<CI2CVoltageControlCHIL8214>(kRegulatorLine, address);
}

CHardwareVoltageControl::Maker CHardwareVoltageControl::CHL8225(std::uint8_t address)
{
    return I2CRegulator<CI2CVoltageControlCHIL8225>(kRegulatorLine, address);
}

CHardwareVoltageControl::Maker CHardwareVoltageControl::IR3564(std::uint8_t address,
                                                               std::uint8_t output)
{
    return I2CRegulator<CI2CVoltageControlIR3564>(kRegulatorLine, address, output);
}

CHardwareVoltageControl::Maker CHardwareVoltageControl::UP6266(std::uint8_t address)
{
    return I2CRegulator<CI2CVoltageControluP6266>(kRegulatorLine, address);
}

CHardwareVoltageControl::Maker CHardwareVoltageControl::STL6788A(std::uint8_t address,
                                                                 std::uint32_t line)
{
    return [this, address, line] {
        return std::make_unique<CI2CVoltageControlSTL6788A>(m_pDevice, m_pDevice->GetI2CControl(),
                                                            line, address);
    };
}

template <class Driver>
CHardwareVoltageControl::Maker CHardwareVoltageControl::BoardRegulator()
{
    return [this] { return std::make_unique<Driver>(m_pDevice->GetI2CControl()); };
}

template <class Driver>
CHardwareVoltageControl::Maker CHardwareVoltageControl::GpioVIDRegulator()
{
    return [this] { return std::make_unique<Driver>(m_pRegAccess.get()); };
}

bool CHardwareVoltageControl::TranslateDDCLine(std::uint8_t code, std::uint32_t* line)
{
    return vbios_voltage::TranslateDDCLine(code, line);
}

void CHardwareVoltageControl::SetVoltageDeviceTypeFlags(std::uint8_t regulatorId)
{
    switch (regulatorId) {
    case kVT1165Id:
        SetType(kTypeVT1165);
        break;
    case kUP6266Id:
        SetType(kTypeUP6266);
        break;
    case kSTL6788AId:
    case kSTL6788AOtherId:
        SetType(kTypeL6788A);
        break;
    case kVT1556MId:
        SetType(kTypeVT1556M);
        break;
    case kCHL8228Id:
        SetType(kTypeCHL8228);
        SetType(kTypeCHL8228Outputs);
        break;
    case kCHL8214Id:
        SetType(kTypeCHL8214);
        break;
    case kUP6266BoardId:
        SetType(kTypeUP6266Board);
        break;
    case kIR3564Id:
        SetType(kTypeIR3564);
        break;
    default:
        break;
    }
}

// The walk ends at an object that runs past the table; an I2C object too short for its
// regulator's line and address is left out with an Error line.
void CHardwareVoltageControl::ReadVoltageObjectInfo()
{
    if (m_bTableRead) {
        return;
    }
    m_bTableRead = true;
    if (m_pDevice->GetVBIOSImage() == nullptr) {
        return;
    }
    vbios_voltage::LogRomHeaderRevision(m_pDevice, "vanta_rom_header->sHeader.");
    const vbios_voltage::VoltageObjectTable table =
        vbios_voltage::LocateVoltageObjectInfo(m_pDevice);
    m_pVoltageObjectInfo = table.table;
    if (table.table == nullptr) {
        return;
    }
    Debug() << "voltage_object_info_ptr->sHeader.ucTableContentRevision = "
            << unsigned{table.table[3]} << std::endl;
    Debug() << "voltage_object_info_ptr->sHeader.ucTableFormatRevision = "
            << unsigned{table.table[2]} << std::endl;
    Debug() << "voltage_object_info_ptr = " << static_cast<const void*>(table.table) << std::endl;
    Debug() << "VoltageObjectInfoSize = " << table.size << std::endl;
    if (table.size == 0) {
        return;
    }
    m_bI2CObjectsPresent = false;
    Debug() << "Object Info Table being used, pVoltageObjectInfo = 0x"
            << Hex(vbios_voltage::Address(table.table)) << std::endl;
    for (const vbios_voltage::VoltageObject& object :
         vbios_voltage::WalkObjects(table, vbios_voltage::SizeField::kWord2, kTableOwner)) {
        const std::uint8_t type = object.bytes[0];
        const std::uint8_t mode = object.bytes[1];
        Debug() << "ucVoltageType = " << unsigned{type} << std::endl;
        Debug() << "ucVoltageMode  = 0x" << Hex(mode) << std::endl;
        if (mode != kI2CRegulatorMode) {
            continue;
        }
        if (object.size < kRegulatorObjectSize) {
            Error() << kTableOwner << "() - I2C voltage object at 0x" << Hex(object.offset)
                    << " of 0x" << Hex(object.size) << " bytes is too short for its regulator"
                    << std::endl;
            continue;
        }
        m_bI2CObjectsPresent = true;
        if (const std::optional<Rail> rail = vbios_voltage::RailOfType(type)) {
            m_I2CObjects[*rail] = RegulatorObject{object, object.bytes[kRegulatorIdByte]};
            RailSupported(*rail) = true;
        }
    }
    for (Rail rail : {kRailVDDC, kRailVDDCI, kRailMVDDC, kRailMVDDQ}) {
        if (!m_I2CObjects[rail]) {
            continue;
        }
        m_RegulatorIds[rail] = m_I2CObjects[rail]->regulatorId;
        // A two-output IR3564 on VDDC gives VDDCI its second output.
        const std::uint32_t output =
            rail == kRailVDDCI && m_RegulatorIds[kRailVDDC] == kIR3564Id ? 2 : 1;
        RegulatorOf(rail) = CreateRegulatorFromObject(m_I2CObjects[rail]->object, output);
    }
}

std::unique_ptr<CGenericVoltageControl> CHardwareVoltageControl::CreateRegulatorFromObject(
    const vbios_voltage::VoltageObject& object, std::uint32_t output)
{
    std::uint32_t line = 0;
    if (!TranslateDDCLine(object.bytes[kLineCodeByte], &line)) {
        return nullptr;
    }
    CI2CControl* i2c = m_pDevice->GetI2CControl();
    const std::uint8_t address = object.bytes[kAddressByte];
    std::unique_ptr<CGenericVoltageControl> driver;
    switch (object.bytes[kRegulatorIdByte]) {
    case kVT1165Id:
        driver = std::make_unique<CI2CVoltageControlVT1165>(i2c, line, address);
        break;
    case kUP6266Id:
        driver = std::make_unique<CI2CVoltageControluP6266>(i2c, line, address);
        break;
    case kSTL6788AId:
    case kSTL6788AOtherId:
        driver = std::make_unique<CI2CVoltageControlSTL6788A>(m_pDevice, i2c, line, address);
        break;
    case kVT1556MId:
        driver = std::make_unique<CI2CVoltageControlVT1556M>(i2c, line, address);
        break;
    case kCHL8228Id:
        driver = std::make_unique<CI2CVoltageControlCHIL8228>(i2c, line, address);
        break;
    case kCHL8214Id:
        driver = std::make_unique<CI2CVoltageControlCHIL8214>(i2c, line, address);
        break;
    case kIR3564Id:
        driver = std::make_unique<CI2CVoltageControlIR3564>(i2c, line, address,
                                                            static_cast<std::uint8_t>(output));
        break;
    default:
        return nullptr;
    }
    return driver->Detect() ? std::move(driver) : nullptr;
}

bool CHardwareVoltageControl::Detect()
{
    if (m_pDevice->GetI2CControl() == nullptr) {
        Error() << "CHardwareVoltageControl::Detect() - the device has no I2C "
                   "control"
                << std::endl;
        return m_bDetected;
    }
    ReadBoardCode();
    if (pravik::IsVarrowDevice(m_pDevice)) {
        DetectVarrow();
    }
    if (pravik::IsGorvaleFamilyDevice(m_pDevice)) {
        DetectGorvale();
    }
    if (pravik::IsNambreDevice(m_pDevice) || pravik::IsSaquelDevice(m_pDevice)) {
        DetectNambre();
    }
    if (pravik::IsFarvaleFamilyDevice(m_pDevice)) {
        DetectFarvale();
    }
    DetectDiscreteFamily();
    const bool allEmpty = std::all_of(m_Regulators.begin(), m_Regulators.end(),
                                      [](const Regulator& regulator) { return !regulator; });
    if (pravik::IsSorlenFamilyDevice(m_pDevice) && allEmpty) {
        DetectSorlen();
    }
    Finish();
    return m_bDetected;
}

void CHardwareVoltageControl::ReadBoardCode()
{
    CBoardIDControl* board = m_pDevice->GetBoardIDControl();
    m_BoardCode = (board != nullptr ? board->GetBoardName() : std::string("UNKNOWN"))
                      .substr(0, kBoardCodeLength);
}

bool CHardwareVoltageControl::BoardIs(BoardRow row) const
{
    return board_codes::InRow(m_BoardCode, row);
}

// The MVDDQ regulator of the VT1165 boards is probed like the others, so that a rail is
// reported only with a regulator that answered.
void CHardwareVoltageControl::DetectVarrow()
{
    ReadVoltageObjectInfo();
    if (BoardIs(BoardRow::kVarrowVT1165)) {
        Fill(kRailVDDC, VT1165(0xE0), kVT1165Id);
        Fill(kRailMVDDQ, VT1556M(0xE2), kVT1556MId);
    }
    Fill(kRailVDDC, IR3564(0x60, 1), kIR3564Id);
    Fill(kRailVDDCI, IR3564(0x60, 2), kIR3564Id);
    ProbeWithIdFlags(kRailVDDC);
    Probe(kRailVDDCI);
    Probe(kRailMVDDQ);
}

void CHardwareVoltageControl::DetectGorvale()
{
    ReadVoltageObjectInfo();
    if (pravik::IsBorrakDevice(m_pDevice)) {
        DetectBorrak();
    }
    if (pravik::IsOstrelDevice(m_pDevice)) {
        DetectOstrel();
    }
    if (pravik::IsLumetDevice(m_pDevice)) {
        DetectLumet();
    }
    if (pravik::IsQuarnDevice(m_pDevice) && BoardIs(BoardRow::kQuarnMarked) &&
        RegulatorOf(kRailVDDC)) {
        SetType(kTypeMarkedBoard);
    }
    ProbeWithIdFlags(kRailVDDC);
    Probe(kRailVDDCI);
    Probe(kRailMVDDC);
    Probe(kRailMVDDQ);
}

void CHardwareVoltageControl::DetectBorrak()
{
    if (BoardIs(BoardRow::kBorrakVT1165)) {
        Fill(kRailVDDC, VT1165(0xE0), kVT1165Id);
        Fill(kRailMVDDQ, VT1556M(0xE2), kVT1556MId);
    } else if (BoardIs(BoardRow::kBorrakCHL8228)) {
        Fill(kRailVDDC, CHL8228(0x60, 1), kCHL8228Id);
        Fill(kRailMVDDQ, CHL8228(0x60, 2), kCHL8228Id);
        Fill(kRailMVDDC, CHL8228(0x60, 2), kCHL8228Id);
    }
    const std::pair<Maker, std::uint8_t> chain[] = {
        {VT1165(0xE0), kVT1165Id}, {VT1556M(0xE0), kVT1556MId}, {CHL8228(0x60), kCHL8228Id}};
    for (const auto& [make, id] : chain) {
        if (!RegulatorOf(kRailVDDC)) {
            Create(kRailVDDC, make, id);
            ProbeWithIdFlags(kRailVDDC);
        }
    }
}

void CHardwareVoltageControl::DetectOstrel()
{
    if (BoardIs(BoardRow::kOstrelVT1165)) {
        Fill(kRailVDDC, VT1165(0xE0), kVT1165Id);
    }
    if (BoardIs(BoardRow::kOstrelUP6266)) {
        Fill(kRailVDDC, UP6266(0xA2), kUP6266BoardId);
    }
    if (BoardIs(BoardRow::kOstrelMarked) && RegulatorOf(kRailVDDC)) {
        SetType(kTypeMarkedBoard);
    }
}

void CHardwareVoltageControl::DetectLumet()
{
    if (BoardIs(BoardRow::kLumetVT1165)) {
        Fill(kRailVDDC, VT1165(0xE0), kVT1165Id);
        Fill(kRailMVDDQ, VT1556M(0xE2), kVT1556MId);
    }
    if (BoardIs(BoardRow::kLumetCHL8214)) {
        Fill(kRailVDDC, CHL8214(0x60), kCHL8214Id);
    }
    if (BoardIs(BoardRow::kLumetCHL8225)) {
        Fill(kRailVDDC, CHL8225(0x60), kCHL8228Id);
    }
    if (BoardIs(BoardRow::kLumetVT1556M)) {
        Fill(kRailVDDC, VT1556M(0xE0), kVT1556MId);
    }
}

void CHardwareVoltageControl::DetectNambre()
{
    if (BoardIs(BoardRow::kNambreVT1165)) {
        Create(kRailVDDC, VT1165(0xE0));
        Create(kRailMVDDQ, VT1165(0xE2));
        ProbeWithType(kRailVDDC, kTypeVT1165);
        Probe(kRailMVDDQ);
    }
    if (BoardIs(BoardRow::kNambreUP6266VDDCI)) {
        Create(kRailVDDCI, UP6266(0xA6));
        Create(kRailMVDDQ, UP6266(0xA2));
        Probe(kRailVDDCI);
        Probe(kRailMVDDQ);
    }
    if (BoardIs(BoardRow::kNambreUP6266VDDC)) {
        Create(kRailVDDC, UP6266(0xA6));
        Create(kRailMVDDQ, UP6266(0xA2));
        ProbeWithType(kRailVDDC, kTypeL6788A);
        Probe(kRailMVDDQ);
    }
}

void CHardwareVoltageControl::DetectFarvale()
{
    if (BoardIs(BoardRow::kFarvaleVT1556M)) {
        Create(kRailVDDC, VT1556M(0xE0));
        Create(kRailVDDCI, UP6266(0xA6));
        Create(kRailMVDDQ, UP6266(0xA2));
        Create(kRailMVDDC, UP6266(0xA4));
        ProbeWithType(kRailVDDC, kTypeVT1556M);
        Probe(kRailVDDCI);
        Probe(kRailMVDDC);
        Probe(kRailMVDDQ);
    } else if (pravik::IsFelvoDevice(m_pDevice)) {
        if (BoardIs(BoardRow::kFelvoUP6266)) {
            Create(kRailVDDCI, UP6266(0xA6));
            Create(kRailMVDDQ, UP6266(0xA2));
            Probe(kRailVDDCI);
            Probe(kRailMVDDQ);
        }
    } else if (pravik::IsQuistDevice(m_pDevice)) {
        DetectQuist();
    } else if (pravik::IsMorvaneDevice(m_pDevice)) {
        DetectMorvane();
    }
}

void CHardwareVoltageControl::DetectQuist()
{
    if (BoardIs(BoardRow::kQuistUP6266)) {
        Create(kRailVDDCI, UP6266(0xA6));
        Create(kRailMVDDQ, UP6266(0xA2));
        Probe(kRailVDDCI);
        Probe(kRailMVDDQ);
    } else if (BoardIs(BoardRow::kQuistVT1165)) {
        Create(kRailVDDC, VT1165(0xE0));
        ProbeWithType(kRailVDDC, kTypeVT1165);
    }
    const std::pair<Maker, std::uint32_t> chain[] = {{CHL8214(0x60), kTypeCHL8214},
                                                     {VT1165(0xE0), kTypeVT1165}};
    for (const auto& [make, type] : chain) {
        if (!RegulatorOf(kRailVDDC)) {
            Create(kRailVDDC, make);
            ProbeWithType(kRailVDDC, type);
        }
    }
}

void CHardwareVoltageControl::DetectMorvane()
{
    if (BoardIs(BoardRow::kMorvaneVT1165)) {
        Create(kRailVDDC, VT1165(0xE0));
        Create(kRailMVDDQ, VT1165(0xE2));
        ProbeWithType(kRailVDDC, kTypeVT1165);
        Probe(kRailMVDDQ);
    } else if (BoardIs(BoardRow::kMorvaneCHL8228)) {
        Create(kRailVDDC, CHL8228(0x60));
        Create(kRailVDDCI, UP6266(0xA4));
        ProbeWithType(kRailVDDC, kTypeCHL8228);
        Probe(kRailVDDCI);
    } else if (BoardIs(BoardRow::kMorvaneCHL8214)) {
        Create(kRailVDDC, CHL8214(0x60));
        ProbeWithType(kRailVDDC, kTypeCHL8214);
    }
    if (!RegulatorOf(kRailVDDC)) {
        Create(kRailVDDC, VT1556M(0xE0));
        Create(kRailVDDCI, UP6266(0xA6));
        Create(kRailMVDDQ, UP6266(0xA2));
        Create(kRailMVDDC, UP6266(0xA4));
        ProbeWithType(kRailVDDC, kTypeVT1556M);
        Probe(kRailVDDCI);
        Probe(kRailMVDDC);
        Probe(kRailMVDDQ);
    }
    if (!RegulatorOf(kRailVDDC)) {
        Create(kRailVDDC, CHL8214(0x60));
        ProbeWithType(kRailVDDC, kTypeCHL8214);
    }
    if (!RegulatorOf(kRailVDDC)) {
        Create(kRailVDDC, CHL8228(0x60));
        Create(kRailVDDCI, UP6266(0xA4));
        ProbeWithType(kRailVDDC, kTypeCHL8228);
        Probe(kRailVDDCI);
    }
}

// The first of the discrete families the device belongs to.
void CHardwareVoltageControl::DetectDiscreteFamily()
{
    if (pravik::IsOrlinDevice(m_pDevice)) {
        DetectOrlin();
    } else if (pravik::IsPashelDevice(m_pDevice)) {
        DetectPashel();
    } else if (pravik::IsKettarDevice(m_pDevice)) {
        DetectKettar();
    } else if (pravik::IsIlvarDevice(m_pDevice)) {
        DetectIlvar();
    } else if (pravik::IsCendoDevice(m_pDevice)) {
        DetectBoardPair(BoardRegulator<CI2CVoltageControlTraspVDDC>(),
                        BoardRegulator<CI2CVoltageControlTraspMVDDC>());
    } else if (pravik::IsEmrikDevice(m_pDevice)) {
        DetectBoardPair(BoardRegulator<CI2CVoltageControlDunskVDDC>(),
                        BoardRegulator<CI2CVoltageControlDunskMVDDC>());
    } else if (pravik::IsFaskoAltDevice(m_pDevice)) {
        Create(kRailVDDC, VT1165(0xE0, kFaskoLine));
        Probe(kRailVDDC);
    } else if (pravik::IsHemroDevice(m_pDevice)) {
        DetectBoardPair(BoardRegulator<CI2CVoltageControlBelgoVDDC>(),
                        BoardRegulator<CI2CVoltageControlBelgoMVDDC>());
    } else if (pravik::IsVimbleDevice(m_pDevice)) {
        Create(kRailVDDC, VT1165(0xE0));
        Create(kRailMVDDQ, VT1165(0xE2));
        ProbeWithType(kRailVDDC, kTypeVT1165);
        Probe(kRailMVDDQ);
    }
}

void CHardwareVoltageControl::DetectOrlin()
{
    Create(kRailVDDC, VT1165(0xE0));
    Create(kRailVDDCI, VT1165(0xE2));
    if (!BoardIs(BoardRow::kOrlinTwoRails)) {
        Create(kRailMVDDC, VT1165(0xA2));
        Create(kRailMVDDQ, VT1165(0xA0));
    }
    if (!ProbeWithType(kRailVDDC, kTypeVT1165)) {
        Create(kRailVDDC, CHL8214(0x60));
        if (!ProbeWithType(kRailVDDC, kTypeCHL8214)) {
            Create(kRailVDDC, VT1556M(0xE0));
            ProbeWithType(kRailVDDC, kTypeVT1556M);
        }
    }
    Probe(kRailVDDCI);
    Probe(kRailMVDDC);
    Probe(kRailMVDDQ);
}

void CHardwareVoltageControl::DetectPashel()
{
    const bool vt1165 = BoardIs(BoardRow::kPashelVT1165);
    Create(kRailVDDC, vt1165 ? VT1165(0xE0) : STL6788A(0x80));
    Create(kRailVDDCI, UP6266(0xA4));
    Create(kRailMVDDC, UP6266(0xA2));
    Create(kRailMVDDQ, UP6266(0xA0));
    if (Probe(kRailVDDC) && !vt1165) {
        SetType(kTypeL6788A);
    }
    Probe(kRailVDDCI);
    Probe(kRailMVDDC);
    Probe(kRailMVDDQ);
}

void CHardwareVoltageControl::DetectKettar()
{
    if (BoardIs(BoardRow::kKettarVT1165)) {
        Create(kRailVDDC, VT1165(0xE0));
        Create(kRailMVDDQ, VT1165(0xE2));
        ProbeWithType(kRailVDDC, kTypeVT1165);
    } else {
        Create(kRailVDDC, UP6266(0xA6));
        Create(kRailMVDDQ, VT1165(0xE2));
        ProbeWithType(kRailVDDC, kTypeL6788A);
    }
    Probe(kRailMVDDQ);
}

void CHardwareVoltageControl::DetectIlvar()
{
    Debug() << "CHardwareVoltageControl::Detect() : Ilvar board type = " << m_BoardCode
            << std::endl;
    DetectIlvarVDDC();
    Create(kRailMVDDC, BoardRegulator<CI2CVoltageControlFennicMVDDC>());
    Create(kRailMVDDQ, BoardRegulator<CI2CVoltageControlFennicMVDDQ>());
    Probe(kRailMVDDC);
    Probe(kRailMVDDQ);
    if (BoardIs(BoardRow::kIlvarNelko)) {
        Create(kRailVDDCI, GpioVIDRegulator<CVIDVoltIlvarNelko>());
    } else if (BoardIs(BoardRow::kIlvarGpioVID)) {
        Create(kRailVDDCI, GpioVIDRegulator<CVIDVoltIlvar>());
    } else if (BoardIs(BoardRow::kIlvarNoVDDC)) {
        Create(kRailVDDCI, VT1165(0xE2, kIlvarVDDCILine));
        Probe(kRailVDDCI);
    }
}

// The Ilvar boards' VDDC, whose type flags are set before the regulator is asked.
void CHardwareVoltageControl::DetectIlvarVDDC()
{
    const bool vt1165 = BoardIs(BoardRow::kIlvarVT1165);
    if (vt1165) {
        Debug() << "CHardwareVoltageControl::Detect() : Ilvar detected, setting up VT1165"
                << std::endl;
        Create(kRailVDDC, VT1165(0xE0));
        SetType(kTypeVT1165);
    } else {
        Debug() << "CHardwareVoltageControl::Detect() : Ilvar detected, setting up STL6788A"
                << std::endl;
        Create(kRailVDDC, STL6788A(0x80));
        SetType(kTypeL6788A);
    }
    Regulator& vddc = RegulatorOf(kRailVDDC);
    if (!vddc->Detect() || BoardIs(BoardRow::kIlvarNoVDDC)) {
        Debug() << "CHardwareVoltageControl::Detect() : m_pVDDC = NULL" << std::endl;
        vddc.reset();
        SetType(kTypeL6788A, false);
        SetType(kTypeVT1165, false);
        return;
    }
    if (!vt1165) {
        if (vddc->Detect()) {
            SetType(kTypeL6788A);
        }
        return;
    }
    if (vddc->Detect()) {
        Debug() << "CHardwareVoltageControl::Detect() : m_pVDDC = STL6788A" << std::endl;
        SetType(kTypeL6788A);
    } else {
        Debug() << "CHardwareVoltageControl::Detect() : " << m_BoardCode
                << " board detected. Setting DETECTED_VT1165 for debugging" << std::endl;
    }
}

void CHardwareVoltageControl::DetectBoardPair(const Maker& vddc, const Maker& mvddc)
{
    Create(kRailVDDC, vddc);
    Create(kRailMVDDC, mvddc);
    Probe(kRailVDDC);
    Probe(kRailMVDDC);
}

void CHardwareVoltageControl::DetectSorlen()
{
    const bool kelmo = BoardIs(BoardRow::kKelmo);
    if (kelmo) {
        Debug() << "CHardwareVoltageControl::Detect() : Kelmo "
                << board_codes::JoinedCodes(BoardRow::kKelmo) << " detected, setting up STL6788A"
                << std::endl;
        Create(kRailVDDC, STL6788A(0x80, kSorlenLine));
        SetType(kTypeL6788A);
    } else {
        Debug() << "CHardwareVoltageControl::Detect() : Sorlen detected, setting up VT1165"
                << std::endl;
        Create(kRailVDDC, VT1165(0xE0, kSorlenLine));
        SetType(kTypeVT1165);
    }
    Regulator& vddc = RegulatorOf(kRailVDDC);
    if (!vddc->Detect()) {
        vddc.reset();
        SetType(kTypeL6788A, false);
        SetType(kTypeVT1165, false);
    } else if (kelmo) {
        SetType(kTypeL6788A);
    }
    Create(kRailVDDCI, VT1165(0xE2, kSorlenLine));
    Probe(kRailVDDCI);
}

void CHardwareVoltageControl::Finish()
{
    for (Rail rail : {kRailVDDC, kRailVDDCI, kRailMVDDC, kRailMVDDQ}) {
        RailSupported(rail) = RegulatorOf(rail) != nullptr;
        m_bDetected = m_bDetected || RailSupported(rail);
    }
    Debug() << "CHardwareVoltageControl::Detect() = " << m_bDetected << std::endl;
}

void CHardwareVoltageControl::Create(Rail rail, const Maker& make, std::optional<std::uint8_t> id)
{
    RegulatorOf(rail).reset();
    RegulatorOf(rail) = make();
    if (id) {
        m_RegulatorIds[rail] = *id;
    }
}

void CHardwareVoltageControl::Fill(Rail rail, const Maker& make, std::optional<std::uint8_t> id)
{
    if (!RegulatorOf(rail)) {
        Create(rail, make, id);
    }
}

bool CHardwareVoltageControl::Probe(Rail rail)
{
    Regulator& regulator = RegulatorOf(rail);
    if (regulator && !regulator->Detect()) {
        regulator.reset();
    }
    return regulator != nullptr;
}

bool CHardwareVoltageControl::ProbeWithIdFlags(Rail rail)
{
    if (!Probe(rail)) {
        return false;
    }
    SetVoltageDeviceTypeFlags(m_RegulatorIds[rail]);
    return true;
}

bool CHardwareVoltageControl::ProbeWithType(Rail rail, std::uint32_t type)
{
    if (!Probe(rail)) {
        return false;
    }
    SetType(type);
    return true;
}
