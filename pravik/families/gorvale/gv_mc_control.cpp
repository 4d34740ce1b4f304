// The memory controller's identification, instance selects, channel counts, video BIOS bytes,
// microcode version, video-memory access and size probe.
#include "pravik/families/gorvale/gv_mc_control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_memory_identity.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

constexpr std::uint32_t kRomIndex = 42;
constexpr std::uint32_t kRomData = 43;

constexpr std::uint32_t kRomSignature = 0xAA55;
constexpr std::uint32_t kSlowReferenceClock = 2700;
constexpr std::uint32_t kFastReferenceClock = 10000;
constexpr std::uint32_t kTestBlockStart = 0x10000;
constexpr std::uint32_t kTestBlockEnd = 0x20000;
constexpr std::uint32_t kFrameBufferStartBytes = 0x4000;
// The probe marks at most this many megabytes (32-bit addresses).
constexpr std::uint32_t kMaximumProbedMb = 4095;

// Decoded MC_SHARED_CHMAP channel-count codes 0-8.
constexpr std::uint32_t kChannelsOfCode[] = {1, 2, 4, 8, 3, 6, 10, 12, 16};

// 0x828 for the current MCD selection: the read MCD and the write mask.
std::uint32_t CurrentMcdSelect(std::uint32_t readSelect, std::uint32_t writeMask)
{
    return InField(kMcTileSelectReadSelect, readSelect) |
           InField(kMcTileSelectWriteMask, writeMask);
}

// Programs the select of a register-table selector; answers the select register read back.
std::uint32_t SelectInstance(CGraphicsDevice* device, std::uint32_t selector,
                             std::uint32_t currentMcdSelect)
{
    if (selector == 0xF) {
        device->MMRegWrite32(kMcTileSelect, currentMcdSelect);
        return device->MMRegRead32(kMcTileSelect);
    }
    const std::uint32_t unit = Bits(selector, 10, 8);
    if ((selector & 1) != 0) {
        device->MMRegWrite32(kMcConfig, InField(kMcConfigReadSelect, unit) |
                                            InField(kMcConfigWriteMask, 1u << unit));
        return device->MMRegRead32(kMcConfig);
    }
    device->MMRegWrite32(kMcTileSelect, InField(kMcTileSelectReadSelect, unit) |
                                            InField(kMcTileSelectWriteMask, 1u << unit));
    return device->MMRegRead32(kMcTileSelect);
}

}  // namespace

CGVMcControl::CGVMcControl(CGraphicsDevice* device)
    : CTiledMcControl(device, PadLayout(), "CGVMcControl", true, {false, false}),
      m_frameBufferSave(kFrameBufferSaveDwords)
{
    IdentifyMemory();
    NameChip();
    ReadMemoryReferenceClock();
    ChooseRegisterTables();
    for (std::uint8_t slot = 0; slot < m_channelMap.size(); ++slot) {
        m_channelMap[slot] = {slot, {0, 1, 2}};
    }
    SelectRowsWith([device, current = CurrentMcdSelect(m_mcdReadSelect, m_mcdWriteMask)](
                       std::uint32_t selector) { SelectInstance(device, selector, current); });
}

std::unique_ptr<CMcControl> CGVMcControl::Clone()
{
    return std::unique_ptr<CMcControl>(new (std::nothrow) CGVMcControl(*this));
}

bool CGVMcControl::IsMemoryType(const char* name) const
{
    return std::strcmp(m_memory.memoryType, name) == 0;
}

bool CGVMcControl::IsGddr5() const
{
    return IsMemoryType("GDDR5");
}

// Under the current MCD selection, which is given back at the end.
void CGVMcControl::IdentifyMemory()
{
    m_memory.initMccSelect = m_pDevice->MMRegRead32(kMcConfig);
    SaveInstanceSelect();
    m_mcdReadSelect = 0;
    m_mcdWriteMask = (1u << GetMcdCount()) - 1;
    SelectRegisterInstance(0xF);
    m_memory.twoChannelMode = static_cast<std::uint8_t>(
        FieldOf(m_pDevice->MMRegRead32(kMcXbarTwochan), kMcXbarTwochanPairs));
    const std::uint32_t misc0 = m_pDevice->MMRegRead32(kMcSeqMisc0);
    pravik::mc::NameMemoryType(m_memory.memoryType, FieldOf(misc0, kMcSeqMisc0Type));
    ReadGeometry();
    m_memory.asicBurstCode = 3 - FieldOf(m_pDevice->MMRegRead32(kMcSeqDram), kMcSeqDramShortBurst);
    ReadTimingSet();
    ReadInterleaveBits();
    SetMemoryVendorName(static_cast<std::uint8_t>(FieldOf(misc0, kMcSeqMisc0Vendor)));
    const std::uint32_t modeRegisters01 = m_pDevice->MMRegRead32(kMcSeqMisc1);
    m_memory.mr0 = FieldOf(modeRegisters01, kMcSeqMisc1Mr0);
    m_memory.mr1 = FieldOf(modeRegisters01, kMcSeqMisc1Mr1);
    m_memory.mr2 = FieldOf(m_pDevice->MMRegRead32(kMcSeqReserveM), kMcSeqReserveMMr2);
    const pravik::mc::DramLatencies latencies = pravik::mc::DecodeModeRegisters(
        m_memory.memoryType, m_memory.vendorName, m_memory.mr0, m_memory.mr2);
    m_memory.dramCasLatency = latencies.casLatency;
    m_memory.dramWriteLatency = latencies.writeLatency;
    m_memory.dramBurstCode = latencies.burstCode;
    m_memory.dramWriteRecovery = latencies.writeRecovery;
    ReadStrobeMode();
    std::uint32_t state = 0;
    GetMemoryModuleCode(&state);
    m_memory.dpmState = static_cast<std::uint8_t>(state);
    RestoreInstanceSelect();
}

void CGVMcControl::ReadGeometry()
{
    const pravik::mc::DramGeometry geometry = pravik::mc::ReadDramGeometry(m_pDevice);
    m_memory.rowBits = geometry.rowBits;
    m_memory.columnBits = geometry.columnBits;
    m_memory.bankBits = geometry.bankBits;
    m_memory.rankBit = geometry.rankBit;
}

void CGVMcControl::ReadTimingSet()
{
    const pravik::mc::ControllerLatencies latencies =
        pravik::mc::ReadControllerLatencies(m_pDevice);
    m_memory.asicCasLatency = latencies.casLatency;
    m_memory.asicWriteLatency = latencies.writeLatency;
}

void CGVMcControl::ReadInterleaveBits()
{
    const std::uint32_t channelMap = m_pDevice->MMRegRead32(kMcSharedChmap);
    const std::uint32_t bankMap = m_pDevice->MMRegRead32(kMcArbBankmap);
    for (unsigned i = 0; i < std::size(m_memory.chanInterleaveBits); ++i) {
        m_memory.chanInterleaveBits[i] =
            static_cast<std::uint8_t>(FieldOf(channelMap, Nth(kMcSharedChmapBit0, i)) + 8);
    }
    for (unsigned i = 0; i < std::size(m_memory.bankInterleaveBits); ++i) {
        m_memory.bankInterleaveBits[i] =
            static_cast<std::uint8_t>(FieldOf(bankMap, Nth(kMcArbBankmapBit0, i)) + 8);
    }
}

void CGVMcControl::ReadStrobeMode()
{
    const pravik::mc::StrobeMode strobe = pravik::mc::ReadStrobeMode(m_pDevice);
    m_memory.strobeMode = strobe.mode;
    m_memory.strobeModeReg = strobe.reg;
}

void CGVMcControl::NameChip()
{
    static const pravik::mc::ChipName kChips[] = {{pravik::IsOstrelDevice, "Ostrel"},
                                                  {pravik::IsLumetDevice, "Lumet"},
                                                  {pravik::IsBorrakDevice, "Borrak"},
                                                  {pravik::IsQuarnDevice, "Quarn"},
                                                  {pravik::IsZibenDevice, "Ziben"}};
    pravik::mc::NameChip(m_memory.chipName, m_pDevice, kChips);
}

// The video BIOS's memory reference clock: 0x48 -> +0x20 -> +0x0C -> +0x54, 2700 or 10000;
// else by the memory type.
void CGVMcControl::ReadMemoryReferenceClock()
{
    const std::uint16_t header = ReadVbiosWord(0x48);
    const std::uint16_t data = ReadVbiosWord(header + 0x20u);
    const std::uint16_t firmware = ReadVbiosWord(data + 0x0Cu);
    const std::uint16_t clock = ReadVbiosWord(firmware + 0x54u);
    if (clock == kSlowReferenceClock || clock == kFastReferenceClock) {
        m_memory.memRefClock = clock;
    } else {
        m_memory.memRefClock = IsGddr5() ? kFastReferenceClock : kSlowReferenceClock;
    }
}

std::uint16_t CGVMcControl::ReadVbiosWord(std::uint32_t offset)
{
    return static_cast<std::uint16_t>(ReadVbiosByte(offset) | (ReadVbiosByte(offset + 1) << 8));
}

// Through the ROM index pair when it shows a ROM, else the frame buffer when it holds the
// image, else the device's image.
std::uint8_t CGVMcControl::ReadVbiosByte(std::uint32_t offset)
{
    const unsigned shift = 8 * (offset % 4);
    m_pDevice->MMRegWrite32(kRomIndex, 0);
    if ((m_pDevice->MMRegRead32(kRomData) & 0xFFFF) == kRomSignature) {
        m_pDevice->MMRegWrite32(kRomIndex, offset);
        return static_cast<std::uint8_t>(m_pDevice->MMRegRead32(kRomData) >> shift);
    }
    if ((ReadIndirectReg(0, 0) & 0xFFFF) == kRomSignature) {
        const auto high = static_cast<std::uint32_t>(static_cast<std::int32_t>(offset) >> 31);
        return static_cast<std::uint8_t>(ReadIndirectReg(offset, high) >> shift);
    }
    const std::uint8_t* image = m_pDevice->GetVBIOSImage();
    return image == nullptr ? 0 : image[offset];
}

void CGVMcControl::SetMemoryVendorName(std::uint8_t code)
{
    pravik::mc::NameMemoryVendor(m_memory.vendorName, code);
}

void CGVMcControl::LookupGddr5PartNumber(std::uint8_t vendor, std::uint8_t revision,
                                         std::uint32_t densityMbit)
{
    SetMemoryVendorName(vendor);
    const char* part = IsGddr5() ? pravik::mc::Gddr5PartNumber(vendor, revision, densityMbit) : "";
    std::snprintf(m_memory.partNumber, sizeof m_memory.partNumber, "%s", part);
}

bool CGVMcControl::GetChipName(char* text)
{
    if (text == nullptr) {
        return false;
    }
    std::memcpy(text, m_memory.chipName, std::strlen(m_memory.chipName) + 1);
    return true;
}

std::uint32_t CGVMcControl::ReadMcIoDebugReg(std::uint32_t index) const
{
    return pravik::mc::ReadIoDebug(m_pDevice, index);
}

void CGVMcControl::WriteMcIoDebugReg(std::uint32_t index, std::uint32_t value) const
{
    pravik::mc::WriteIoDebug(m_pDevice, index, value);
}

void CGVMcControl::SaveInstanceSelect()
{
    m_savedMccSelect = m_pDevice->MMRegRead32(kMcConfig);
    m_savedMcdSelect = m_pDevice->MMRegRead32(kMcTileSelect);
}

void CGVMcControl::RestoreInstanceSelect() const
{
    m_pDevice->MMRegWrite32(kMcConfig, m_savedMccSelect);
    m_pDevice->MMRegRead32(kMcConfig);
    m_pDevice->MMRegWrite32(kMcTileSelect, m_savedMcdSelect);
    m_pDevice->MMRegRead32(kMcTileSelect);
}

std::uint32_t CGVMcControl::SelectRegisterInstance(std::uint32_t selector) const
{
    return SelectInstance(m_pDevice, selector, CurrentMcdSelect(m_mcdReadSelect, m_mcdWriteMask));
}

void CGVMcControl::SelectMcd(std::uint32_t mcd) const
{
    if (mcd < 4) {
        m_pDevice->MMRegWrite32(
            kMcConfig, InField(kMcConfigWriteMask, 1u << mcd) | InField(kMcConfigReadSelect, mcd));
        m_pDevice->MMRegRead32(kMcConfig);
    }
    m_pDevice->MMRegWrite32(kMcTileSelect, InField(kMcTileSelectWriteMask, 1u << mcd) |
                                               InField(kMcTileSelectReadSelect, mcd));
    m_pDevice->MMRegRead32(kMcTileSelect);
}

std::uint32_t CGVMcControl::GetChannelCount() const
{
    const std::uint32_t code =
        FieldOf(m_pDevice->MMRegRead32(kMcSharedChmap), kMcSharedChmapChannelCode);
    const std::uint32_t channels = code < std::size(kChannelsOfCode) ? kChannelsOfCode[code] : 12;
    return std::min(channels, kMaximumChannels);
}

std::uint8_t CGVMcControl::GetMcdCount() const
{
    if (pravik::IsBorrakDevice(m_pDevice)) {
        return 6;
    }
    if (pravik::IsLumetDevice(m_pDevice)) {
        return 4;
    }
    if (pravik::IsOstrelDevice(m_pDevice)) {
        return 2;
    }
    if (pravik::IsZibenDevice(m_pDevice)) {
        return 1;
    }
    return static_cast<std::uint8_t>(GetChannelCount() / 2);
}

std::uint8_t CGVMcControl::GetMccCount() const
{
    if (pravik::IsBorrakDevice(m_pDevice) || pravik::IsLumetDevice(m_pDevice)) {
        return 4;
    }
    return pravik::IsOstrelDevice(m_pDevice) ? 2 : GetMcdCount();
}

std::uint8_t CGVMcControl::GetTileCount(std::uint32_t channels) const
{
    if (!pravik::IsBorrakDevice(m_pDevice)) {
        return static_cast<std::uint8_t>(std::min(channels / 2, kMaximumTiles));
    }
    switch (channels) {
    case 1:
    case 2:
    case 3:
        return 1;
    case 4:
    case 6:
        return 2;
    case 8:
    case 12:
        return 4;
    default:
        return 0;
    }
}

std::uint32_t CGVMcControl::ChannelCountToCode(std::uint32_t channels)
{
    for (std::uint32_t code = 0; code < std::size(kChannelsOfCode); ++code) {
        if (kChannelsOfCode[code] == channels && channels != 10 && channels != 16) {
            return code;
        }
    }
    return 99;
}

bool CGVMcControl::GetMcUcodeVersion(std::uint32_t* code, char* text, std::size_t textSize)
{
    const std::uint32_t version = ReadMcIoDebugReg(kMcIoDebugUcodeVersion);
    const std::uint32_t major = FieldOf(version, kMcIoDebugUcodeVersionHundreds);
    const std::uint32_t mid = FieldOf(version, kMcIoDebugUcodeVersionTens);
    pravik::mc::Put(code, 100 * major + 10 * mid + FieldOf(version, kMcIoDebugUcodeVersionOnes));
    if (text != nullptr && textSize != 0) {
        std::snprintf(text, textSize, "%0.2f, %d", major / 100.0, static_cast<int>(mid));
    }
    return true;
}

std::int8_t CGVMcControl::GrayCode(bool encode, std::int8_t value)
{
    static constexpr std::int8_t kGray[] = {0, 1, 3, 2, 6, 7, 5, 4, 12, 13, 15, 14, 10, 11, 9, 8};
    if (encode) {
        return kGray[static_cast<std::uint8_t>(value) & 0xF];
    }
    for (std::int8_t plain = 0; plain < 16; ++plain) {
        if (kGray[plain] == value) {
            return plain;
        }
    }
    return 16;
}

void CGVMcControl::SaveFrameBufferStart()
{
    for (std::uint32_t at = 0; at < kFrameBufferStartBytes; at += 4) {
        m_frameBufferSave[at / 4] = ReadIndirectReg(at, 0);
    }
}

void CGVMcControl::RestoreFrameBufferStart()
{
    for (std::uint32_t at = 0; at < kFrameBufferStartBytes; at += 4) {
        WriteIndirectReg(at, 0, m_frameBufferSave[at / 4]);
    }
}

bool CGVMcControl::SetConfigPreservingFrameBuffer(std::uint32_t item, std::uint32_t value)
{
    SaveFrameBufferStart();
    SaveInstanceSelect();
    const bool result = SetConfig(item, value);
    RestoreInstanceSelect();
    RestoreFrameBufferStart();
    return result;
}

// A 0x55555555/0xAAAAAAAA test block at 0x10000, then the megabytes that answer of those the
// geometry claims (at most kMaximumProbedMb). Every dword written is given back.
std::uint32_t CGVMcControl::ProbeMemorySize()
{
    SaveInstanceSelect();
    SelectRegisterInstance(0xF);
    const std::uint32_t ramConfig = m_pDevice->MMRegRead32(kMcArbRamcfg);
    const std::uint32_t width =
        IsSet(ramConfig, kMcArbRamcfgNarrow) ? 1 : 2 + FieldOf(ramConfig, kMcArbRamcfgWide);
    const std::uint32_t bits = width + FieldOf(ramConfig, kMcArbRamcfgRank) +
                               FieldOf(ramConfig, kMcArbRamcfgBankCode) + 2 +
                               FieldOf(ramConfig, kMcArbRamcfgColumnCode) + 8 +
                               FieldOf(ramConfig, kMcArbRamcfgRowCode) + 10;
    const auto pattern = [](std::uint32_t at) { return (at & 4) != 0 ? 0x55555555u : 0xAAAAAAAAu; };
    for (std::uint32_t at = kTestBlockStart; at < kTestBlockEnd; at += 4) {
        m_frameBufferSave[(at - kTestBlockStart) / 4] = ReadIndirectReg(at, 0);
        WriteIndirectReg(at, 0, pattern(at));
    }
    bool holds = true;
    for (std::uint32_t at = kTestBlockStart; at < kTestBlockEnd && holds; at += 4) {
        holds = ReadIndirectReg(at, 0) == pattern(at);
    }
    for (std::uint32_t at = kTestBlockStart; at < kTestBlockEnd; at += 4) {
        WriteIndirectReg(at, 0, m_frameBufferSave[(at - kTestBlockStart) / 4]);
    }
    std::uint32_t size = 0;
    if (holds) {
        const std::uint64_t claimed = std::uint64_t{GetChannelCount()} << bits >> 20;
        size = AnsweringMegabytes(pravik::mc::FrameBufferOf(m_pDevice),
                                  std::min<std::uint64_t>(claimed, kMaximumProbedMb));
    }
    RestoreInstanceSelect();
    return size;
}
