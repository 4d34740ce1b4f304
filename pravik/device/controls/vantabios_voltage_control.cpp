#include "pravik/device/controls/vantabios_voltage_control.h"

#include <array>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vantacmds.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"

namespace {

using vbios_voltage::FormulaObject;
using vbios_voltage::Hex;

constexpr const char* kOwner = "CVANTABIOSVoltageControl";
constexpr std::uint8_t kNoCode = 0xFF;
constexpr std::uint8_t kVDDCCodeBit = 0x20;
constexpr std::uint8_t kAllCodeBits = 0xFF;
constexpr std::uint8_t kVDDCICodeMask = 0xDF;

// The older voltage info table layout.
constexpr std::uint32_t kInfoBaseLevel = 4;
constexpr std::uint32_t kInfoEntryCount = 8;
constexpr std::uint32_t kInfoEntrySize = 9;
constexpr std::uint32_t kInfoStep = 10;
constexpr std::uint32_t kInfoLine = 12;
constexpr std::uint32_t kInfoAddress = 13;
constexpr std::uint32_t kInfoRegister = 14;
constexpr std::uint32_t kInfoFirstEntry = 15;

// How the ROM header's content revision tells the SetVoltage table the level.
constexpr std::uint8_t kSetByIndex = 1;
constexpr std::uint8_t kSetByMillivolts = 2;

// What differs between the rails of the older tables.
struct InfoRail {
    const std::uint8_t* (*locate)(const std::uint8_t*, std::uint32_t);
    const char* pointerName;
    std::uint8_t railCode;
};

const InfoRail& InfoRailOf(CVoltageControl::Rail rail)
{
    static const std::array<InfoRail, 4> kRails = {
        InfoRail{VANTABIOS_GetASICVDDCInfo, "vddc_info_ptr", vbios_voltage::kVDDC},
        InfoRail{VANTABIOS_GetASICProfilingInfo, "vddci_info_ptr", vbios_voltage::kVDDCI},
        InfoRail{VANTABIOS_GetASICInternalSSInfo, "mvddc_info_ptr", vbios_voltage::kMVDDC},
        InfoRail{VANTABIOS_GetMemoryTrainingInfo, "mvddq_info_ptr", vbios_voltage::kMVDDQ}};
    return kRails[rail];
}

// The table's fields, or none with an Error line when its entries do not fit in it or have no
// size.
std::optional<CVANTABIOSVoltageControl::VoltageInfo> ReadVoltageInfo(const std::uint8_t* table,
                                                                     const char* pointerName)
{
    const std::uint32_t size = vbios::Word(table);
    if (size < kInfoFirstEntry) {
        Error() << "CVANTABIOSVoltageControl() - " << pointerName << " table of 0x" << Hex(size)
                << " bytes is shorter than its header" << std::endl;
        return std::nullopt;
    }
    CVANTABIOSVoltageControl::VoltageInfo info;
    info.baseLevel = vbios::Word(table + kInfoBaseLevel);
    info.entryCount = table[kInfoEntryCount];
    info.entrySize = table[kInfoEntrySize];
    info.step = table[kInfoStep];
    info.i2cLine = table[kInfoLine];
    info.address = table[kInfoAddress];
    info.reg = table[kInfoRegister];
    const std::uint32_t entryBytes = std::uint32_t{info.entryCount} * info.entrySize;
    if (info.entrySize == 0 || !vbios::Inside(size, kInfoFirstEntry, entryBytes)) {
        Error() << "CVANTABIOSVoltageControl() - " << pointerName << " table of 0x" << Hex(size)
                << " bytes cannot hold " << unsigned{info.entryCount} << " entries of "
                << unsigned{info.entrySize} << " bytes" << std::endl;
        return std::nullopt;
    }
    info.entryBytes.assign(table + kInfoFirstEntry, table + kInfoFirstEntry + entryBytes);
    return info;
}

// The entries whose code is the regulator's byte, in table order: VDDC compares with bit 5
// forced and steps one byte at a time, the other rails compare exactly entry by entry.
std::vector<std::uint32_t> MatchingEntries(const CVANTABIOSVoltageControl::VoltageInfo& info,
                                           CVoltageControl::Rail rail, std::uint8_t code)
{
    std::vector<std::uint32_t> matches;
    if (rail == CVoltageControl::kRailVDDC) {
        for (std::uint32_t k = 0; k < info.entryCount; ++k) {
            if ((info.entryBytes[k] | kVDDCCodeBit) == code) {
                matches.push_back(k);
            }
        }
        return matches;
    }
    for (std::uint32_t k = 0; k < info.entryBytes.size(); k += info.entrySize) {
        if (info.entryBytes[k] == code) {
            matches.push_back(k);
        }
    }
    return matches;
}

double EntryVolts(const CVANTABIOSVoltageControl::VoltageInfo& info, std::uint32_t k)
{
    return info.baseLevel * 0.05 + (k / info.entrySize) * info.step * 0.001;
}

double LevelVolts(const FormulaObject& object, std::uint32_t i)
{
    return (object.baseLevel + i * object.step) * 0.001;
}

}  // namespace

CVANTABIOSVoltageControl::CVANTABIOSVoltageControl(CGraphicsDevice* device)
    : CVoltageControl(device)
{
    const std::uint8_t* image = m_pDevice->GetVBIOSImage();
    if (image != nullptr) {
        const vbios_voltage::VoltageObjectTable table =
            vbios_voltage::LocateVoltageObjectInfo(m_pDevice);
        vbios_voltage::LogRomHeaderRevision(m_pDevice, "vanta_comm_tbl_header->");
        Debug() << "voltage_object_info_ptr = " << static_cast<const void*>(table.table)
                << std::endl;
        m_pI2C = m_pDevice->GetI2CControl();
        if (m_pI2C == nullptr) {
            throw std::runtime_error("CVANTABIOSVoltageControl() - cannot locate CI2CControl");
        }
        if (table.table != nullptr) {
            Debug() << "VoltageObjectInfoSize = " << table.size << std::endl;
            const CI2CLineSelectionKeeper keeper(*m_pI2C);
            if (table.size != 0) {
                ReadObjects(table);
            } else {
                ReadInfoTables();
            }
        }
    }
    Debug() << "CVANTABIOSVoltageControl::CVANTABIOSVoltageControl()" << std::endl;
    Debug() << "UseVantaVoltageObjectTable = " << m_bUseVantaVoltageObjectTable << std::endl;
    Debug() << "VDDCSupported = " << VDDCSupported << std::endl;
}

void CVANTABIOSVoltageControl::ReadObjects(const vbios_voltage::VoltageObjectTable& table)
{
    m_bUseVantaVoltageObjectTable = true;
    Debug() << "Object Info Table being used" << std::endl;
    for (const vbios_voltage::VoltageObject& object :
         vbios_voltage::WalkObjects(table, vbios_voltage::SizeField::kByte1, kOwner)) {
        std::optional<FormulaObject> formula = vbios_voltage::ReadFormulaObject(object, kOwner);
        if (!formula) {
            continue;
        }
        Debug() << "ucVoltageType = " << unsigned{formula->control.voltageType} << std::endl;
        const std::optional<Rail> rail = vbios_voltage::RailOfType(formula->control.voltageType);
        if (!rail) {
            continue;
        }
        const vbios_voltage::GpioControlBlock control = formula->control;
        m_Rails[*rail].object = std::move(formula);
        if (control.controlId == vbios_voltage::kGpioControl) {
            continue;
        }
        std::uint32_t line = 0;
        if (TranslateDDCLine(control.i2cLine, &line)) {
            m_pI2C->SetDDCLine(line);
            RailSupported(*rail) = true;
        } else {
            Error() << "CVANTABIOSVoltageControl() - ucVoltageControlI2cLine contains a value we "
                       "cannot decode = 0x"
                    << Hex(control.i2cLine) << std::endl;
        }
    }
}

void CVANTABIOSVoltageControl::ReadInfoTables()
{
    for (Rail rail : {kRailVDDC, kRailMVDDC, kRailMVDDQ, kRailVDDCI}) {
        ReadInfoTable(rail);
    }
}

// Reads the rail's regulator once and finds the entry it is at; a regulator whose code matches
// no entry leaves the rail unsupported.
void CVANTABIOSVoltageControl::ReadInfoTable(Rail rail)
{
    const InfoRail& names = InfoRailOf(rail);
    const std::uint8_t* table = names.locate(m_pDevice->GetVBIOSImage(), m_pDevice->GetROMSize());
    if (table == nullptr) {
        return;
    }
    std::optional<VoltageInfo> info = ReadVoltageInfo(table, names.pointerName);
    if (!info) {
        return;
    }
    RailState& state = m_Rails[rail];
    state.info = std::move(info);
    RailSupported(rail) = true;
    std::uint32_t line = 0;
    if (!TranslateDDCLine(state.info->i2cLine, &line)) {
        Error() << "CVANTABIOSVoltageControl() - " << names.pointerName
                << "->viHeader.ucVoltageControlI2cLine contains a value we cannot decode = 0x"
                << Hex(state.info->i2cLine) << std::endl;
        return;
    }
    m_pI2C->SetDDCLine(line);
    std::uint8_t code = kNoCode;
    I2CResult result = 0;
    if (!m_pI2C->ReadRegister(state.info->address, state.info->reg, &code, 1, 1, &result)) {
        code = kNoCode;
    }
    if (rail == kRailVDDC) {
        code |= kVDDCCodeBit;
    }
    const bool noEntry = code == kNoCode || (rail == kRailVDDCI && code == 0);
    const std::vector<std::uint32_t> matches =
        noEntry ? std::vector<std::uint32_t>{} : MatchingEntries(*state.info, rail, code);
    if (matches.empty()) {
        RailSupported(rail) = false;
        return;
    }
    state.currentEntry = matches.back();
}

bool CVANTABIOSVoltageControl::TranslateDDCLine(std::uint8_t code, std::uint32_t* line)
{
    return vbios_voltage::TranslateDDCLine(code, line);
}

std::optional<std::uint8_t> CVANTABIOSVoltageControl::ReadRegulator(std::uint8_t lineCode,
                                                                    std::uint8_t address,
                                                                    std::uint8_t reg, bool freeBus,
                                                                    const char* caller)
{
    std::uint32_t line = 0;
    if (!TranslateDDCLine(lineCode, &line)) {
        return std::nullopt;
    }
    const CI2CLineSelectionKeeper keeper(*m_pI2C);
    m_pI2C->SetDDCLine(line);
    std::array<std::uint8_t, 2> pointer = {address, reg};
    I2CResult result = 0;
    I2CResult freed = 0;
    const bool written = m_pI2C->SetData(2, pointer.data(), kI2COpenTransaction, &result);
    if (freeBus) {
        m_pI2C->FreeBus(&freed);
    }
    std::uint8_t code = kNoCode;
    const bool read =
        written && m_pI2C->GetData(address | 1u, 1, &code, kI2CWholeTransaction, &result);
    if (freeBus) {
        m_pI2C->FreeBus(&freed);
    }
    if (!read) {
        Error() << "CVANTABIOSVoltageControl::" << caller << "() - regulator at 0x" << Hex(address)
                << " register 0x" << Hex(reg) << " not read, I2C status = 0x" << Hex(result)
                << std::endl;
        return std::nullopt;
    }
    return code;
}

double CVANTABIOSVoltageControl::GetGpioSetting(const FormulaObject& object)
{
    Debug() << "CVANTABIOSVoltageControl::GetVoltageSetting() - getting VDDC via GPIO" << std::endl;
    const std::uint32_t vid = vbios_voltage::AssembleVID(
        m_pDevice->MMRegRead32(object.control.gpioIndex), object.control.shifts);
    if (object.vids.empty()) {
        return ((static_cast<std::int32_t>(vid) - object.baseVID) * object.step +
                object.baseLevel) *
               0.001;
    }
    for (std::uint32_t i = 0; i < object.vids.size(); ++i) {
        if (object.vids[i] == vid) {
            return LevelVolts(object, i);
        }
    }
    return 0.0;
}

double CVANTABIOSVoltageControl::GetVoltageSetting(const FormulaObject& object,
                                                   std::uint32_t* currentEntry,
                                                   std::uint8_t codeMask)
{
    if (object.control.controlId == vbios_voltage::kGpioControl) {
        return GetGpioSetting(object);
    }
    const std::optional<std::uint8_t> code =
        ReadRegulator(object.control.i2cLine, object.control.address, object.control.offset, true,
                      "GetVoltageSetting");
    if (!code || *code == kNoCode) {
        return 0.0;
    }
    if (object.vids.empty()) {
        const double factor = object.flag == 0 ? 1.0 : 0.5;
        Debug() << "VDDC supported " << 1 << std::endl;
        Debug() << "Voltage Control address = 0x" << Hex(object.control.address) << std::endl;
        Debug() << "Voltage Control offset = 0x" << Hex(object.control.offset) << std::endl;
        Debug() << "VDDC val = " << unsigned{*code} << std::endl;
        Debug() << "VDDC VoltageBaseLevel = " << object.baseLevel << std::endl;
        Debug() << "VDDC Num Voltage Entries = " << object.vids.size() << std::endl;
        Debug() << "VDDC VoltageStep = " << object.step << std::endl;
        Debug() << "VDDC BaseVID = " << unsigned{object.baseVID} << std::endl;
        return ((*code - object.baseVID) * object.step * factor + object.baseLevel) * 0.001;
    }
    for (std::uint32_t i = 0; i < object.vids.size(); ++i) {
        if ((*code & codeMask) == (object.vids[i] & codeMask)) {
            *currentEntry = i;
            return LevelVolts(object, i);
        }
    }
    return 0.0;
}

bool CVANTABIOSVoltageControl::SetVoltageSetting(const FormulaObject& object,
                                                 std::uint32_t* currentEntry, double volts,
                                                 std::uint8_t railCode)
{
    if (!object.vids.empty()) {
        std::optional<std::uint32_t> entry;
        for (std::uint32_t i = 0; i < object.vids.size(); ++i) {
            if (LevelVolts(object, i) <= volts && volts < LevelVolts(object, i + 1)) {
                entry = i;
            }
        }
        if (!entry) {
            *currentEntry = kNoEntry;
            return false;
        }
        *currentEntry = *entry;
    }
    const auto target = static_cast<std::uint16_t>(vbios_voltage::TargetMillivolts(volts));
    return VANTABIOS_SetVoltage(m_pDevice, railCode, target);
}

double CVANTABIOSVoltageControl::GetRail(Rail rail, std::uint8_t codeMask)
{
    if (!m_bUseVantaVoltageObjectTable) {
        return GetInfoRail(rail);
    }
    RailState& state = m_Rails[rail];
    if (!state.object || (rail == kRailVDDC && !VDDCSupported)) {
        return 0.0;
    }
    return GetVoltageSetting(*state.object, &state.currentEntry, codeMask);
}

bool CVANTABIOSVoltageControl::SetRail(Rail rail, double volts)
{
    if (!m_bUseVantaVoltageObjectTable) {
        return SetInfoRail(rail, volts);
    }
    RailState& state = m_Rails[rail];
    return state.object &&
           SetVoltageSetting(*state.object, &state.currentEntry, volts, InfoRailOf(rail).railCode);
}

double CVANTABIOSVoltageControl::GetInfoRail(Rail rail)
{
    RailState& state = m_Rails[rail];
    if (!RailSupported(rail) || !state.info) {
        return 0.0;
    }
    const VoltageInfo& info = *state.info;
    std::optional<std::uint8_t> code =
        ReadRegulator(info.i2cLine, info.address, info.reg, false, "GetVoltage");
    if (!code) {
        return 0.0;
    }
    if (rail == kRailVDDC) {
        *code |= kVDDCCodeBit;
    }
    if (*code == kNoCode) {
        return 0.0;
    }
    const std::vector<std::uint32_t> matches = MatchingEntries(info, rail, *code);
    if (matches.empty()) {
        return 0.0;
    }
    state.currentEntry = matches.front();
    return EntryVolts(info, state.currentEntry);
}

bool CVANTABIOSVoltageControl::SetInfoRail(Rail rail, double volts)
{
    RailState& state = m_Rails[rail];
    if (!RailSupported(rail) || !state.info) {
        return false;
    }
    const std::uint8_t* image = m_pDevice->GetVBIOSImage();
    if (image == nullptr) {
        if (rail == kRailVDDC || rail == kRailVDDCI) {
            Error() << "VANTABIOSVoltageControl::" << (rail == kRailVDDC ? "SetVDDC" : "SetVDDCI")
                    << "() - valid VBIOS ROM image does not exist." << std::endl;
        }
        return false;
    }
    const VoltageInfo& info = *state.info;
    std::optional<std::uint32_t> entry;
    for (std::uint32_t k = 0; k < info.entryCount; ++k) {
        if (EntryVolts(info, k) <= volts && volts < EntryVolts(info, k + 1)) {
            entry = k;
        }
    }
    if (!entry) {
        state.currentEntry = kNoEntry;
        return false;
    }
    state.currentEntry = *entry;
    const std::uint8_t railCode = InfoRailOf(rail).railCode;
    const unsigned revision = vbios_voltage::RomHeaderRevision(m_pDevice).content;
    if (revision == kSetByMillivolts) {
        return VANTABIOS_SetVoltage(
            m_pDevice, railCode,
            static_cast<std::uint16_t>(vbios_voltage::TargetMillivolts(volts)));
    }
    if (revision == kSetByIndex) {
        return VANTABIOS_SetVoltageByIndex(m_pDevice, railCode, static_cast<std::uint8_t>(*entry));
    }
    Error() << "CVANTABIOSVoltageControl::SetVoltage() - ROM header revision " << revision
            << " says no way to set a voltage, nothing set" << std::endl;
    return false;
}

double CVANTABIOSVoltageControl::GetVDDC()
{
    return GetRail(kRailVDDC, kAllCodeBits);
}

bool CVANTABIOSVoltageControl::SetVDDC(double volts)
{
    return SetRail(kRailVDDC, volts);
}

double CVANTABIOSVoltageControl::GetVDDCI()
{
    return GetRail(kRailVDDCI, kVDDCICodeMask);
}

bool CVANTABIOSVoltageControl::SetVDDCI(double volts)
{
    return SetRail(kRailVDDCI, volts);
}

double CVANTABIOSVoltageControl::GetMVDDC()
{
    return GetRail(kRailMVDDC, kAllCodeBits);
}

bool CVANTABIOSVoltageControl::SetMVDDC(double volts)
{
    return SetRail(kRailMVDDC, volts);
}

double CVANTABIOSVoltageControl::GetMVDDQ()
{
    return GetRail(kRailMVDDQ, kAllCodeBits);
}

bool CVANTABIOSVoltageControl::SetMVDDQ(double volts)
{
    return SetRail(kRailMVDDQ, volts);
}
