#include "pravik/device/controls/vantabios_voltage_objects.h"

#include <algorithm>
#include <array>
#include <limits>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vantacmds.h"
#include "pravik/device/vbios_command_table.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"

namespace vbios_voltage {

namespace {

constexpr std::uint8_t kSetVoltageTable = 67;
constexpr std::uint32_t kShiftTableOffset = 8;
constexpr std::uint32_t kUsedShifts = 8;
constexpr std::uint32_t kRegisterBits = 32;

std::ostream& Error(const char* owner)
{
    return ::Error() << owner << "() - ";
}

std::uint32_t ObjectSize(const std::uint8_t* header, SizeField sizeField)
{
    return sizeField == SizeField::kByte1 ? header[1] : vbios::Word(header + 2);
}

std::uint32_t HeaderSize(SizeField sizeField)
{
    return sizeField == SizeField::kByte1 ? 2 : 4;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, HexDigits hex)
{
    return out << std::hex << hex.value << std::dec;
}

std::uint64_t Address(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

std::optional<CVoltageControl::Rail> RailOfType(std::uint8_t voltageType)
{
    switch (voltageType) {
    case kVDDC:
        return CVoltageControl::kRailVDDC;
    case kVDDCI:
        return CVoltageControl::kRailVDDCI;
    case kMVDDC:
        return CVoltageControl::kRailMVDDC;
    case kMVDDQ:
        return CVoltageControl::kRailMVDDQ;
    default:
        return std::nullopt;
    }
}

const char* RailName(CVoltageControl::Rail rail)
{
    static const char* const kNames[] = {"VDDC", "VDDCI", "MVDDC", "MVDDQ"};
    return kNames[rail];
}

Revision RomHeaderRevision(CGraphicsDevice* device)
{
    const std::uint8_t* header =
        VANTABIOS_GetRomHeader(device->GetVBIOSImage(), device->GetROMSize());
    if (header == nullptr) {
        return {};
    }
    return {header[vbios::kTableFormatRevision], header[vbios::kTableContentRevision]};
}

void LogRomHeaderRevision(CGraphicsDevice* device, const char* prefix)
{
    const Revision revision = RomHeaderRevision(device);
    Debug() << prefix << "ucTableContentRevision = " << revision.content << std::endl;
    Debug() << prefix << "ucTableFormatRevision = " << revision.format << std::endl;
}

VoltageObjectTable LocateVoltageObjectInfo(CGraphicsDevice* device)
{
    const std::uint8_t* table =
        VANTABIOS_GetVoltageObjectInfo(device->GetVBIOSImage(), device->GetROMSize());
    return table == nullptr ? VoltageObjectTable{} : VoltageObjectTable{table, vbios::Word(table)};
}

std::vector<VoltageObject> WalkObjects(const VoltageObjectTable& table, SizeField sizeField,
                                       const char* owner)
{
    std::vector<VoltageObject> objects;
    for (std::uint32_t offset = kTableHeaderSize; offset < table.size;) {
        if (!vbios::Inside(table.size, offset, HeaderSize(sizeField))) {
            Error(owner) << "voltage object header at 0x" << Hex(offset)
                         << " runs past the table of 0x" << Hex(table.size) << " bytes"
                         << std::endl;
            break;
        }
        const std::uint32_t size = ObjectSize(table.table + offset, sizeField);
        if (size == 0) {
            break;
        }
        if (size < HeaderSize(sizeField) || !vbios::Inside(table.size, offset, size)) {
            Error(owner) << "voltage object at 0x" << Hex(offset) << " of 0x" << Hex(size)
                         << " bytes runs past the table of 0x" << Hex(table.size) << " bytes"
                         << std::endl;
            break;
        }
        objects.push_back({table.table + offset, size, offset});
        offset += size;
    }
    return objects;
}

bool HoldsEntries(const VoltageObject& object, std::uint32_t first, std::uint32_t count,
                  std::uint32_t entrySize, const char* owner)
{
    if (vbios::Inside(object.size, first, count * entrySize)) {
        return true;
    }
    std::ostream& error = Error(owner) << "voltage object at 0x" << Hex(object.offset) << " of 0x"
                                       << Hex(object.size) << " bytes is too short for its ";
    if (count == 0) {
        error << "fields" << std::endl;
    } else {
        error << count << " entries" << std::endl;
    }
    return false;
}

std::optional<GpioControlBlock> ReadControlBlock(const VoltageObject& object, const char* owner)
{
    if (object.size < kControlBlockEnd) {
        Error(owner) << "voltage object at 0x" << Hex(object.offset) << " of 0x" << Hex(object.size)
                     << " bytes is shorter than its control block" << std::endl;
        return std::nullopt;
    }
    const std::uint8_t* bytes = object.bytes;
    GpioControlBlock block;
    block.voltageType = bytes[0];
    block.size = bytes[1];
    block.controlId = bytes[2];
    block.i2cLine = bytes[3];
    block.address = bytes[4];
    block.offset = bytes[5];
    block.gpioIndex = vbios::Word(bytes + 6);
    std::copy_n(bytes + kShiftTableOffset, block.shiftTable.size(), block.shiftTable.begin());
    for (std::uint32_t i = 0; i < kUsedShifts && block.shiftTable[i] != kNoShift; ++i) {
        if (block.shiftTable[i] >= kRegisterBits) {
            Error(owner) << "voltage object at 0x" << Hex(object.offset) << " puts VID bit " << i
                         << " at bit " << unsigned{block.shiftTable[i]}
                         << ", outside the GPIO register" << std::endl;
            return std::nullopt;
        }
        block.shifts.push_back(block.shiftTable[i]);
    }
    return block;
}

std::optional<FormulaObject> ReadFormulaObject(const VoltageObject& object, const char* owner)
{
    constexpr std::uint32_t kEntryCount = 22;
    constexpr std::uint32_t kFirstEntry = 26;
    std::optional<GpioControlBlock> control = ReadControlBlock(object, owner);
    if (!control || !HoldsEntries(object, kFirstEntry, 0, 1, owner)) {
        return std::nullopt;
    }
    const std::uint8_t* bytes = object.bytes;
    const std::uint8_t count = bytes[kEntryCount];
    if (!HoldsEntries(object, kFirstEntry, count, 1, owner)) {
        return std::nullopt;
    }
    FormulaObject formula;
    formula.control = *control;
    formula.baseLevel = vbios::Word(bytes + 18);
    formula.step = vbios::Word(bytes + 20);
    formula.flag = bytes[23];
    formula.baseVID = bytes[24];
    formula.vids.assign(bytes + kFirstEntry, bytes + kFirstEntry + count);
    return formula;
}

void LogControlBlock(const GpioControlBlock& block, const char* shiftLabel)
{
    auto debug = Debug();
    debug << "ucVoltageType = 0x" << Hex(block.voltageType) << std::endl;
    debug << "ucSize        = 0x" << Hex(block.size) << std::endl;
    debug << "asControl.ucVoltageControlId      = 0x" << Hex(block.controlId) << std::endl;
    debug << "asControl.ucVoltageControlOffset  = 0x" << Hex(block.offset) << std::endl;
    debug << "asControl.usGpioPin_AIndex        = 0x" << Hex(block.gpioIndex) << std::endl;
    debug << "asControl.ucVoltageControlI2cLine = 0x" << Hex(block.i2cLine) << std::endl;
    debug << "asControl.ucVoltageControlAddress = 0x" << Hex(block.address) << std::endl;
    for (std::size_t i = 0; i < block.shiftTable.size() && block.shiftTable[i] != kNoShift; ++i) {
        debug << "asControl.ucGpioPinBitShift[" << i << shiftLabel << Hex(block.shiftTable[i])
              << std::endl;
    }
}

std::uint32_t AssembleVID(std::uint32_t reg, const std::vector<std::uint8_t>& shifts)
{
    std::uint32_t vid = 0;
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        vid |= ((reg >> shifts[i]) & 1u) << i;
        Debug() << "VID bit " << i << " from GPIO bit " << unsigned{shifts[i]} << ", VID = 0x"
                << Hex(vid) << std::endl;
    }
    return vid;
}

std::uint32_t PlaceVID(std::uint32_t reg, std::uint32_t vid,
                       const std::vector<std::uint8_t>& shifts)
{
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        const std::uint32_t pin = 1u << shifts[i];
        reg = (reg & ~pin) | (((vid >> i) & 1u) << shifts[i]);
        Debug() << "VID bit " << i << " to GPIO bit " << unsigned{shifts[i]} << ", GPIO_REG = 0x"
                << Hex(reg) << std::endl;
    }
    return reg;
}

std::uint32_t TargetMillivolts(double volts)
{
    return static_cast<std::uint32_t>(static_cast<std::int64_t>((volts + 0.0005) * 1000));
}

std::uint32_t ChooseVID(const std::map<std::uint32_t, std::uint32_t>& levels, std::uint32_t target,
                        const char* owner)
{
    std::uint32_t match = 0;
    std::uint32_t max = 0;
    std::uint32_t min = std::numeric_limits<std::uint32_t>::max();
    for (const auto& [vid, level] : levels) {
        Debug() << owner << "::SetVoltageSetting() - VID = 0x" << Hex(vid) << ", level = " << level
                << std::endl;
        if (level <= target) {
            match = std::max(match, level);
        }
        max = std::max(max, level);
        if (level != 0) {
            min = std::min(min, level);
        }
    }
    if (min == std::numeric_limits<std::uint32_t>::max()) {
        min = 0;
    }
    Debug() << owner << "::SetVoltageSetting() - match = " << match << ", max = " << max
            << ", min = " << min << std::endl;
    if (match == 0) {
        match = min;
    }
    std::uint32_t chosen = levels.begin()->first;
    for (const auto& [vid, level] : levels) {
        if (level == match) {
            chosen = vid;
        }
    }
    return chosen;
}

void ListLevels(const std::map<std::uint32_t, std::uint32_t>& levels, std::uint32_t* list,
                std::uint32_t* count)
{
    *count = 0;
    for (const auto& entry : levels) {
        list[(*count)++] = entry.second;
    }
}

double QueryVoltageLevel(CGraphicsDevice* device, std::uint8_t type, std::uint8_t mode,
                         std::uint16_t level, const char* owner)
{
    std::array<std::uint32_t, 1> parameters{type | std::uint32_t{mode} << 8 |
                                            std::uint32_t{level} << 16};
    CommandTableContext context;
    context.parameterSpace = parameters.data();
    context.parameterSpaceDwords = static_cast<std::uint32_t>(parameters.size());
    Debug() << owner << "::GetMaxVDDC() - calling command table" << std::endl;
    Debug() << owner << "::GetMaxVDDC() - SetVoltage index into master table = "
            << unsigned{kSetVoltageTable} << std::endl;
    const bool ran = VANTABIOS_ExecCMD(device, context, kSetVoltageTable);
    const std::uint32_t returned = parameters[0] >> 16;
    Debug() << owner << "::GetMaxVDDC() - result = " << ran << std::endl;
    Debug() << owner << "::GetMaxVDDC() - usVoltageLevel = " << returned << std::endl;
    if (returned == 0) {
        return 0.0;
    }
    Debug() << owner << "::GetMaxVDDC() - successful, max_vddc = " << returned / 1000.0
            << std::endl;
    return returned / 1000.0;
}

bool ReadGpioVID(CGraphicsDevice* device, const GpioControlBlock& control, const char* logPrefix,
                 std::uint32_t* vid)
{
    Debug() << logPrefix << "pVantaVoltageObject->asControl.ucVoltageControlId == "
            << unsigned{control.controlId} << std::endl;
    if (control.controlId != kGpioControl) {
        return false;
    }
    *vid = 0;
    *vid = AssembleVID(device->MMRegRead32(control.gpioIndex), control.shifts);
    return true;
}

bool TranslateDDCLine(std::uint8_t code, std::uint32_t* line)
{
    static const std::array<std::uint32_t, 8> kLines = {1, 2, 3, 4, 5, 7, 8, 6};
    constexpr std::uint8_t kFirstCode = 0x90;
    if (code < kFirstCode || code - kFirstCode >= static_cast<int>(kLines.size())) {
        Error("VANTABIOSVoltageControl::TranslateDDCLine") << "cannot decode value of "
                                                              "ucVoltageControlI2cLine"
                                                           << std::endl;
        return false;
    }
    *line = kLines[code - kFirstCode];
    return true;
}

}  // namespace vbios_voltage
