// The Varrow memory-controller control's snapshot of the memory, its register paths (instance
// selection, IO-debug words, frame-buffer window), the help text, the status word and the
// helpers its tools share.
#include "pravik/families/varrow/varrow_mc_control.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "pravik/base/tool_root.h"
#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/mc_memory_identity.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_register_tables.h"
#include "pravik/hwaccess/environment/environment.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

constexpr std::uint32_t kSmcFirmwareVersion = 0x80000370;
// A version up to and including this value counts as firmware that is not running.
constexpr std::uint32_t kSmcNotRunningVersion = 0x20100;
constexpr std::uint32_t kSmcDpmLevel = 0xC0200014;
constexpr std::uint32_t kSmcDpmControl = 0x3F818;

constexpr const char* kAcHelp[] = {
    "  -mcac             Display memory AC timing",
    "  -mcac=<paraname>  Display and change individual memory AC timing",
};

constexpr const char* kGeccHelp[] = {
    "  -mcgecc2          Show current GECC2 state",
    "  -mcgecc2=<val>    Set GECC2 state, val=on|off",
};

constexpr const char* kVendorHelp[] = {
    "  -mcgddr5vendor       Display GDDR5 VRAM vendor",
};

// The internal block shared with the other families: its heading, replay and scrambling lines,
// then its offset to training lines (without the EDC monitor-id and counter lines before them).
constexpr std::size_t kInternalHeadLines = 4;
constexpr std::size_t kInternalOffsetLine = 6;
constexpr std::size_t kInternalOffsetLines = 9;

struct MemoryTypeName {
    std::uint32_t code;
    const char* name;
};

constexpr MemoryTypeName kMemoryTypes[] = {
    {1, "DDR1"}, {2, "DDR2"}, {3, "DDR3"}, {4, "GDDR4"}, {5, "GDDR5"}};

// Indexed by the four-bit channel code. All sixteen codes have an entry, so the lookup needs no
// range check; codes 9 to 15 count as 8 channels.
constexpr std::uint32_t kChannelCounts[16] = {1, 2, 4, 8, 3, 6, 10, 12, 16, 8, 8, 8, 8, 8, 8, 8};

constexpr pravik::mc::ChipName kChips[] = {{pravik::IsVarrowDevice, "Varrow"}};

// An address-bit field of a map register, as the address bit.
std::uint8_t AddressBitOf(std::uint32_t map, pravik::mc::RegField first, unsigned index)
{
    // A field counts from address bit 8, so a field value of 3 means address bit 11.
    return static_cast<std::uint8_t>(FieldOf(map, Nth(first, index)) + 8);
}

}  // namespace

CVarrowMcControl::CVarrowMcControl(CVarrowGraphicsDevice* device)
    : CMcFieldControl(device, FieldLayout()),
      m_device(device),
      m_catalogue(device, CMcdSelection(device, true), false),
      m_frameBufferSave(kFrameBufferSaveDwords)
{
    // The callback captures this object, so the copy constructor has to install its own.
    m_catalogue.UseRowSelect([this](std::uint32_t code) { SelectMcInstance(code); });
    // The snapshot must come before the choice of tables, because ChooseTables tests the memory
    // type name that the snapshot fills in.
    TakeSnapshot();
    ChooseTables();
}

// Takes over the snapshot, the saved selects and the chosen tables from the other control instead
// of calling TakeSnapshot and ChooseTables again.
CVarrowMcControl::CVarrowMcControl(const CVarrowMcControl& other)
    : CMcFieldControl(other.m_device, FieldLayout()),
      m_device(other.m_device),
      m_catalogue(other.m_catalogue),
      m_initList(other.m_initList),
      m_memory(other.m_memory),
      m_savedMcConfig(other.m_savedMcConfig),
      m_savedMcdConfig(other.m_savedMcdConfig),
      m_readMcd(other.m_readMcd),
      m_frameBufferSave(other.m_frameBufferSave),
      m_edcMonitorSettings(other.m_edcMonitorSettings),
      m_tuningMenuSeams(other.m_tuningMenuSeams)
{
    // Rebinds row selection to this object. A callback taken over from the other control would use
    // that object's read MCD and would dangle once it is destroyed.
    m_catalogue.UseRowSelect([this](std::uint32_t code) { SelectMcInstance(code); });
}

std::unique_ptr<CMcControl> CVarrowMcControl::Clone()
{
    // The result is empty when the memory for the object cannot be allocated, so callers must test
    // it.
    return std::unique_ptr<CMcControl>(new (std::nothrow) CVarrowMcControl(*this));
}

void CVarrowMcControl::TakeSnapshot()
{
    // The steps below change the MCD select, so both selects are saved first and given back once
    // the memory has been read.
    SaveMcConfig();
    m_readMcd = 0;
    // Writes the mask with the read select left at 0: writes reach every MCD and reads come from
    // MCD 0, which matches the m_readMcd just set.
    m_device->MMRegWrite32(kMcTileSelect, pravik::mc::MaskOf(kMcTileSelectWriteMask));
    // The value is dropped. The read-back stands between the new select and the first read that
    // depends on it.
    m_device->MMRegRead32(kMcTileSelect);
    const pravik::mc::DramGeometry geometry = pravik::mc::ReadDramGeometry(m_device);
    m_memory.rowBits = geometry.rowBits;
    m_memory.columnBits = geometry.columnBits;
    m_memory.bankBits = geometry.bankBits;
    m_memory.rankBits = geometry.rankBit;
    // The field shortens the burst: 0 gives 3, a burst of 8, and 1 gives 2, a burst of 4.
    m_memory.asicBurstLog2 = 3 - FieldOf(m_device->MMRegRead32(kMcSeqDram), kMcSeqDramShortBurst);
    const pravik::mc::ControllerLatencies asic = pravik::mc::ReadControllerLatencies(m_device);
    m_memory.asicCasLatency = asic.casLatency;
    m_memory.asicWriteLatency = asic.writeLatency;
    ReadAddressBits();
    // Has to run before ReadModeRegisters, which decodes the mode registers by the type and vendor
    // names set here.
    NameMemory(m_device->MMRegRead32(kMcSeqMisc0));
    ReadModeRegisters();
    const pravik::mc::StrobeMode strobe = pravik::mc::ReadStrobeMode(m_device);
    m_memory.altMrSelect = strobe.mode;
    m_memory.altMrReg = strobe.reg;
    std::uint32_t status = 0;
    GetMemoryModuleCode(&status);
    // The no-firmware code 0x7F is the largest value a signed byte holds, so it stays positive
    // here.
    m_memory.status = static_cast<std::int8_t>(status & 0xFF);
    RestoreMcConfig();
    pravik::mc::NameChip(m_memory.chipName, m_device, kChips);
}

void CVarrowMcControl::ReadAddressBits()
{
    const std::uint32_t chmap = m_device->MMRegRead32(kMcSharedChmap);
    for (unsigned i = 0; i < m_memory.chanBitPos.size(); ++i) {
        m_memory.chanBitPos[i] = AddressBitOf(chmap, kMcSharedChmapBit0, i);
    }
    const std::uint32_t bankmap = m_device->MMRegRead32(kMcArbBankmap);
    for (unsigned i = 0; i < m_memory.bankBitPos.size(); ++i) {
        m_memory.bankBitPos[i] = AddressBitOf(bankmap, kMcArbBankmapBit0, i);
    }
}

void CVarrowMcControl::NameMemory(std::uint32_t misc0)
{
    const std::uint32_t type = FieldOf(misc0, kMcSeqMisc0Type);
    // Stays as the name when the type code is not in the table. Code 5 gives GDDR5, while code 6
    // gives MEM and so leads to the tables for other memory.
    const char* name = "MEM";
    for (const MemoryTypeName& entry : kMemoryTypes) {
        if (entry.code == type) {
            name = entry.name;
        }
    }
    // The longest names, such as GDDR5, fill the six-byte buffer exactly with their NUL; a longer
    // name would be cut and no longer match in IsMemoryType.
    std::snprintf(m_memory.memoryType, sizeof m_memory.memoryType, "%s", name);
    SetVendorName(static_cast<std::uint8_t>(FieldOf(misc0, kMcSeqMisc0Vendor)));
}

void CVarrowMcControl::ReadModeRegisters()
{
    const std::uint32_t misc1 = m_device->MMRegRead32(kMcSeqMisc1);
    m_memory.mr0 = FieldOf(misc1, kMcSeqMisc1Mr0);
    m_memory.mr1 = FieldOf(misc1, kMcSeqMisc1Mr1);
    m_memory.mr2 = FieldOf(m_device->MMRegRead32(kMcSeqReserveM), kMcSeqReserveMMr2);
    const pravik::mc::DramLatencies dram = pravik::mc::DecodeModeRegisters(
        m_memory.memoryType, m_memory.vendor, m_memory.mr0, m_memory.mr2);
    m_memory.dramCasLatency = dram.casLatency;
    m_memory.dramWriteLatency = dram.writeLatency;
    m_memory.dramBurstLog2 = dram.burstCode;
    // Write recovery is kept for GDDR5 alone; other types report 0 whatever the decoder returned.
    m_memory.dramWriteRecovery = IsGddr5() ? dram.writeRecovery : 0;
}

void CVarrowMcControl::ChooseTables()
{
    if (IsGddr5()) {
        m_catalogue.Use(vr_mc::kGddr5Tables);
        m_initList = vr_mc::kInitList;
    } else {
        m_catalogue.Use(vr_mc::kOtherTables);
        // An empty span, so a walk over InitList does nothing on these memory types.
        m_initList = {};
    }
}

bool CVarrowMcControl::IsMemoryType(const char* name) const
{
    // An exact, case-sensitive comparison with the name NameMemory stored, not with the type code.
    return std::strcmp(m_memory.memoryType, name) == 0;
}

bool CVarrowMcControl::IsGddr5() const
{
    return IsMemoryType("GDDR5");
}

void CVarrowMcControl::SetVendorName(std::uint8_t vendor)
{
    pravik::mc::NameMemoryVendor(m_memory.vendor, vendor);
}

void CVarrowMcControl::LookupPartNumber(std::uint8_t vendor, std::uint8_t revision,
                                        std::uint32_t densityMbit)
{
    // The vendor name is set on every memory type. The part number below becomes empty unless the
    // memory is GDDR5, which also clears an earlier one.
    SetVendorName(vendor);
    const char* part = IsGddr5() ? pravik::mc::Gddr5PartNumber(vendor, revision, densityMbit) : "";
    std::snprintf(m_memory.partNumber, sizeof m_memory.partNumber, "%s", part);
}

std::uint32_t CVarrowMcControl::IoDebugRead(std::uint32_t index) const
{
    return pravik::mc::ReadIoDebug(m_device, index);
}

void CVarrowMcControl::IoDebugWrite(std::uint32_t index, std::uint32_t value) const
{
    pravik::mc::WriteIoDebug(m_device, index, value);
}

// There is one slot for each select, so saves do not nest: a second save before the restore
// overwrites the values of the first.
void CVarrowMcControl::SaveMcConfig()
{
    m_savedMcConfig = m_device->MMRegRead32(kMcConfig);
    m_savedMcdConfig = m_device->MMRegRead32(kMcTileSelect);
}

// Needs an earlier SaveMcConfig. Without one the saved members still hold 0, and 0 would be
// written to both selects.
void CVarrowMcControl::RestoreMcConfig() const
{
    m_device->MMRegWrite32(kMcConfig, m_savedMcConfig);
    m_device->MMRegRead32(kMcConfig);
    m_device->MMRegWrite32(kMcTileSelect, m_savedMcdConfig);
    m_device->MMRegRead32(kMcTileSelect);
}

void CVarrowMcControl::SelectMcInstance(std::uint32_t code) const
{
    // Bits 10:8 hold the unit and bit 0 tells an MCC from an MCD: 0x301 is MCC 3 and 0x200 is MCD
    // 2.
    const std::uint32_t unit = (code >> 8) & 0x7;
    // The code for every MCD has bit 0 set too, so it must be ruled out before that bit can mean
    // an MCC.
    const bool mcc = code != pravik::mc::kAllMcds && (code & 1) != 0;
    std::uint32_t value =
        InField(kMcTileSelectReadSelect, m_readMcd) | pravik::mc::MaskOf(kMcTileSelectWriteMask);
    if (mcc) {
        value = McConfigOfUnit(unit);
    } else if (code != pravik::mc::kAllMcds) {
        value = TileSelectOfUnit(unit);
    }
    // One select is written per call and the other keeps its value. A caller that needs both set
    // uses two calls or SelectPair.
    const std::uint32_t reg = mcc ? kMcConfig : kMcTileSelect;
    m_device->MMRegWrite32(reg, value);
    m_device->MMRegRead32(reg);
}

std::uint32_t CVarrowMcControl::ReadFB32(std::uint64_t address)
{
    return pravik::mc::ReadFrameBuffer(m_device, address);
}

void CVarrowMcControl::WriteFB32(std::uint64_t address, std::uint32_t value)
{
    pravik::mc::WriteFrameBuffer(m_device, address, value);
}

std::uint32_t CVarrowMcControl::ReadIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 with low 0x10 gives 0x100000010.
    return ReadFB32((std::uint64_t{offsetHigh} << 32) | offsetLow);
}

std::uint32_t CVarrowMcControl::WriteIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh,
                                                 std::uint32_t value)
{
    WriteFB32((std::uint64_t{offsetHigh} << 32) | offsetLow, value);
    return 0;
}

bool CVarrowMcControl::Help(std::uint32_t extended)
{
    const std::span<const char* const> internal = kMcHelpInternal;
    PrintMcPadHelpLines();
    PrintMcHelpLines(kAcHelp);
    PrintMcHelpLines(kMcHelpVrefRanges);
    PrintMcHelpLines(kMcHelpFrameBuffer);
    PrintMcHelpLines(kGeccHelp);
    if (extended != 0) {
        PrintMcHelpLines(internal.first(kInternalHeadLines));
        PrintMcHelpLines(internal.subspan(kInternalOffsetLine, kInternalOffsetLines));
        PrintMcHelpLines(kVendorHelp);
        PrintMcHelpLines(kMcHelpEdcMonitor);
    }
    pravik::mc::FlushConsole();
    return true;
}

bool CVarrowMcControl::GetChipName(char* text)
{
    if (text == nullptr) {
        return false;
    }
    // Copies the NUL as well. The chip name buffer holds 10 bytes, so a caller's buffer of 10 is
    // enough.
    std::memcpy(text, m_memory.chipName, std::strlen(m_memory.chipName) + 1);
    return true;
}

bool CVarrowMcControl::GetMemoryModuleCode(std::uint32_t* status)
{
    if (status == nullptr) {
        return false;
    }
    // Without running firmware the DPM registers are not read. The call still succeeds, so callers
    // recognise this case by the value and not by the result.
    if (m_device->SMUINDConfigRegRead32(kSmcFirmwareVersion) <= kSmcNotRunningVersion) {
        *status = kNoDpmInformation;
        return true;
    }
    const std::uint32_t level = Bits(m_device->SMUINDConfigRegRead32(kSmcDpmLevel), 11, 8);
    const std::uint32_t timingSet =
        FieldOf(m_device->MMRegRead32(kMcTimingSet), kMcTimingSetPrimary);
    // The XOR inverts the bit, so a clear bit 19 gives 1. Level 3 with timing set 1 and bit 19
    // clear makes 0x03 | 0x20 | 0x10 = 0x33.
    const std::uint32_t dpmOff = Bits(m_device->SMUINDConfigRegRead32(kSmcDpmControl), 19, 19) ^ 1;
    *status = level | timingSet << 5 | dpmOff << 4;
    return true;
}

std::uint32_t CVarrowMcControl::GetChannelCount() const
{
    // Reads the register on each call instead of using the snapshot, so a channel map changed
    // after construction is seen.
    return kChannelCounts[FieldOf(m_device->MMRegRead32(kMcSharedChmap),
                                  kMcSharedChmapChannelCode)];
}

bool CVarrowMcControl::GetChannelPairs(std::uint32_t* pairs) const
{
    const std::uint32_t channels = GetChannelCount();
    *pairs = channels / 2;
    // The pair count is stored even when the result is false: 12 channels store 6 and are refused.
    // The halving rounds down, so a single channel gives 0 pairs and true.
    return channels <= kMaximumSubChannels;
}

std::uint32_t CVarrowMcControl::ChannelCountToIndex(std::uint32_t count)
{
    struct CountCode {
        std::uint32_t count;
        std::uint32_t code;
    };
    // The reverse of kChannelCounts for the counts listed. 8 maps to code 3, although codes 9 to
    // 15 read back as 8 as well; 10 and 16 have no entry and fall through to 99.
    static constexpr CountCode kCodes[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {3, 4}, {6, 5}, {12, 7}};
    for (const CountCode& entry : kCodes) {
        if (entry.count == count) {
            return entry.code;
        }
    }
    // Does not fit the four-bit code field, so a caller must test for it before writing the field.
    return 99;
}

std::int8_t CVarrowMcControl::GrayCode(bool encode, std::int8_t value)
{
    // The cast to unsigned keeps a negative argument from being sign-extended: -1 goes in as 255.
    return pravik::mc::ConvertGrayCode(encode, static_cast<std::uint8_t>(value));
}

std::uint32_t CVarrowMcControl::RemapBits(std::uint8_t value, std::uint32_t map)
{
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        // Each source bit moves to the position its map field names: with a first field of 3,
        // value 0x01 becomes 0x08. Bits sent to the same position are ORed together, so a map
        // without repeats is needed to keep all eight.
        result |= Bits(value, i, i) << FieldOf(map, Nth(kMcSeqBitRemapD0Bit0, i));
    }
    return result;
}

bool CVarrowMcControl::GetTrainingUcodeVersion(std::uint32_t* version, char* text)
{
    const std::uint32_t word = IoDebugRead(kMcIoDebugUcodeVersion);
    const std::uint32_t major = FieldOf(word, kMcIoDebugUcodeVersionHundreds);
    const std::uint32_t minor = FieldOf(word, kMcIoDebugUcodeVersionTens);
    // Major 1, minor 2 and ones 3 give 123. The text for the same word is "0.01, 2", without the
    // ones digit.
    pravik::mc::Put(version, major * 100 + minor * 10 + FieldOf(word, kMcIoDebugUcodeVersionOnes));
    if (text != nullptr) {
        // The caller's buffer must hold 32 bytes, as the function is not told its size.
        std::snprintf(text, 32, "%0.2f, %u", major / 100.0, minor);
    }
    return true;
}

std::uint32_t CVarrowMcControl::GetChannelRemap(
    std::span<std::uint32_t, kMaximumSubChannels> fields) const
{
    const std::uint32_t channels = GetChannelCount();
    // Both refusals return before any entry is written, so the caller's array keeps its contents
    // when the count is 0.
    if (pravik::mc::IsSet(m_device->MMRegRead32(kMcArbRamcfg), kMcArbRamcfgWide) ||
        channels > kMaximumSubChannels) {
        return 0;
    }
    const std::uint32_t remap = m_device->MMRegRead32(kMcSharedChremap);
    // The check above keeps the index inside the span. Entries past the channel count are left as
    // they were.
    for (std::uint32_t i = 0; i < channels; ++i) {
        fields[i] = FieldOf(remap, Nth(kMcSharedChremapSlot0, i));
    }
    return channels;
}

void CVarrowMcControl::Sleep(std::uint32_t microseconds) const
{
    // The qualified name calls CDevice's own delay without virtual dispatch, so an override in a
    // derived device class is not used.
    m_device->CDevice::MicroSecondDelay(microseconds);
}

void CVarrowMcControl::BusyWait(std::uint32_t microseconds) const
{
    pravik::toolroot::Environment()->MicroSecondDelay(microseconds);
}

void CVarrowMcControl::Modify(std::uint32_t reg, std::uint32_t clear, std::uint32_t set) const
{
    // The bits to set are ORed in after the clearing, so they win where the masks overlap: 0xFF
    // with clear 0xF0 and set 0x30 becomes 0x3F. The register is not read back, and the currently
    // selected instance is the one affected.
    m_device->MMRegWrite32(reg, (m_device->MMRegRead32(reg) & ~clear) | set);
}
