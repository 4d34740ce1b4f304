// The memory controller's identification, MCD selection, channel map, configuration items,
// video-memory access and size probe.
#include "pravik/families/farvale/fv_mc_control.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc_channel_map.h"
#include "pravik/families/shared/mc_control_fields.h"
#include "pravik/families/shared/mc_memory_identity.h"
#include "pravik/families/shared/mc_phy_layout.h"

using pravik::mc::Bits;
using pravik::mc::WithBits;

namespace {

constexpr std::uint32_t kSharedChannelMap = 0x801;
constexpr std::uint32_t kArbBankMap = 0x9D7;
constexpr std::uint32_t kArbRamConfig = 0x9D8;
constexpr std::uint32_t kSeqDram = 0xA26;
constexpr std::uint32_t kSeqCasTiming = 0xA29;
constexpr std::uint32_t kSeqWriteControlD0 = 0xA2F;
constexpr std::uint32_t kWriteLatencyExtra = 0xA58;
constexpr std::uint32_t kTimingSet = 0xA7D;
constexpr std::uint32_t kSeqMisc0 = 0xA80;
constexpr std::uint32_t kSeqMisc1 = 0xA81;
constexpr std::uint32_t kSeqReserveM = 0xA82;
constexpr std::uint32_t kSeqMisc5 = 0xA95;
constexpr std::uint32_t kSeqMisc6 = 0xA96;
constexpr std::uint32_t kSeqMisc7 = 0xA99;
constexpr std::uint32_t kMemoryClockCode = 0xA9A;
constexpr std::uint32_t kSeqCasTimingLp = 0xA9C;
constexpr std::uint32_t kSeqWriteControlD0Lp = 0xA9F;
constexpr std::uint32_t kMemorySizeMb = 0x150A;
constexpr std::uint32_t kIdleStatus = 0x394;
constexpr std::uint32_t kIdleWaitReads = 100000;

constexpr std::uint32_t kColumnItem = 6;
constexpr std::uint32_t kRowItem = 7;
constexpr std::uint32_t kChannelCountItem = 8;
constexpr std::uint32_t kBankItem = 9;
constexpr std::uint32_t kRankItem = 10;
constexpr std::uint32_t kPreservedDwords = 4096;
// The probe marks every megabyte it claims, at most this many.
constexpr std::uint64_t kMaximumProbedMb = 16384;
constexpr pravik::mc::ChannelTextRules kChannelTexts = {'2', false};

// The DQ word also goes to the WCK phase words, the strobe word to the DBI and EDC ones.
constexpr std::uint32_t kDataTxWords[] = {0x12A, 0x13A};
constexpr std::uint32_t kStrobeTxWords[] = {0x128, 0x138, 0x129, 0x139};
constexpr std::uint32_t kAny = 0xFFFFFFFF;
constexpr std::uint32_t kCalibrationAllowed[] = {kAny, kAny, kAny, kAny, kAny};
constexpr std::uint32_t kImpedance[] = {0xA36, 0xAB9};
constexpr std::uint32_t kVrefTransmit[] = {0xA49, 0xA4A, 0xA4F, 0xA50};

constexpr McPhyVariant kFarvalePhy = {
    .edcRxPhase = 0x109,
    .clockTxSpread = 0x101,
    .dataTxWords = kDataTxWords,
    .strobeTxWords = kStrobeTxWords,
    .writeClockDelays = true,
    .strengthAllowed = 0x3F3F,
    .calibrationAllowed = kCalibrationAllowed,
    .impedance = kImpedance,
    .vrefTransmit = kVrefTransmit,
    .addressDriveSlots = {2, 0, 1},
};

const McLayout& FarvaleLayout()
{
    static const CMcPhyLayout layout(
        kFarvalePhy, pravik::mc::ArbConfiguration(true, {kMemorySizeMb}, {kSeqMisc0, 11}));
    return layout.Layout();
}

std::uint64_t FrameBufferOffset(std::uint32_t offsetLow, std::uint32_t offsetHigh)
{
    return (std::uint64_t{offsetHigh} << 32) | offsetLow;
}

}  // namespace

CFVMcControl::CFVMcControl(CGraphicsDevice* device)
    : CMcFieldControl(device, FarvaleLayout()),
      m_selection(device, pravik::IsQuistDevice(device)),
      m_catalogue(device, m_selection, true)
{
    IdentifyMemory();
    ChooseRegisterTables();
}

CFVMcControl::CFVMcControl(const CFVMcControl& other)
    : CMcFieldControl(other.m_pDevice, other.m_layout),
      m_selection(other.m_selection),
      m_catalogue(other.m_catalogue),
      m_initList(other.m_initList),
      m_memory(other.m_memory),
      m_memoryClock(other.m_memoryClock),
      m_engineClock(other.m_engineClock),
      m_scratchBuffer(other.m_scratchBuffer),
      m_tuningMenuSeams(other.m_tuningMenuSeams)
{
}

std::unique_ptr<CMcControl> CFVMcControl::Clone()
{
    return std::unique_ptr<CMcControl>(new (std::nothrow) CFVMcControl(*this));
}

bool CFVMcControl::IsGddr5() const
{
    return std::strcmp(m_memory.memoryTypeName, "GDDR5") == 0;
}

// Under the all-MCD selection, which is given back at the end.
void CFVMcControl::IdentifyMemory()
{
    const CMcdSelectionScope callerSelection(m_selection);
    const std::uint32_t misc0 = m_pDevice->MMRegRead32(kSeqMisc0);
    pravik::mc::NameMemoryType(m_memory.memoryTypeName, Bits(misc0, 31, 28));
    m_selection.SelectAll();
    ReadGeometry();
    ReadTimingSet();
    pravik::mc::NameMemoryVendor(m_memory.vendorName, Bits(misc0, 11, 8));
    const std::uint32_t modeRegisters01 = m_pDevice->MMRegRead32(kSeqMisc1);
    const std::uint32_t modeRegisters23 = m_pDevice->MMRegRead32(kSeqReserveM);
    m_memory.modeRegister0 = Bits(modeRegisters01, 15, 0);
    m_memory.modeRegister1 = Bits(modeRegisters01, 31, 16);
    m_memory.modeRegister2 = Bits(modeRegisters23, 15, 0);
    const pravik::mc::DramLatencies latencies =
        pravik::mc::DecodeModeRegisters(m_memory.memoryTypeName, m_memory.vendorName,
                                        m_memory.modeRegister0, m_memory.modeRegister2);
    m_memory.casLatency = latencies.casLatency;
    m_memory.writeLatency = latencies.writeLatency;
    m_memory.burstLengthLog2 = latencies.burstCode;
    m_memory.writeRecovery = latencies.writeRecovery;
    if (Bits(modeRegisters23, 21, 21) != 0) {
        ReadVrefMiscRegister();
    }
    std::uint32_t powerState = 0;
    GetMemoryModuleCode(&powerState);
    m_memory.powerStateByte = static_cast<std::uint8_t>(powerState);
    NameChip();
}

void CFVMcControl::ReadGeometry()
{
    const std::uint32_t ramConfig = m_pDevice->MMRegRead32(kArbRamConfig);
    m_memory.rowBits = Bits(ramConfig, 5, 3) + 10;
    m_memory.columnBits = Bits(ramConfig, 7, 6) + 8;
    m_memory.bankBits = Bits(ramConfig, 1, 0) + 2;
    m_memory.rankBit = Bits(ramConfig, 2, 2);
    const std::uint32_t channelMap = m_pDevice->MMRegRead32(kSharedChannelMap);
    m_memory.channelCode = Bits(channelMap, 13, 12);
    m_memory.seqBurstLengthLog2 = 3 - Bits(m_pDevice->MMRegRead32(kSeqDram), 14, 14);
    const std::uint32_t bankMap = m_pDevice->MMRegRead32(kArbBankMap);
    for (unsigned i = 0; i < std::size(m_memory.channelAddressBits); ++i) {
        m_memory.channelAddressBits[i] =
            static_cast<std::uint8_t>(Bits(channelMap, 4 * i + 3, 4 * i) + 8);
    }
    for (unsigned i = 0; i < std::size(m_memory.bankAddressBits); ++i) {
        m_memory.bankAddressBits[i] =
            static_cast<std::uint8_t>(Bits(bankMap, 4 * i + 3, 4 * i) + 8);
    }
}

// The primary timing set when dword 0xA7D bit 16 is set, else the low-power one.
void CFVMcControl::ReadTimingSet()
{
    const bool primary = Bits(m_pDevice->MMRegRead32(kTimingSet), 16, 16) != 0;
    m_memory.timingCasLatency =
        Bits(m_pDevice->MMRegRead32(primary ? kSeqCasTiming : kSeqCasTimingLp), 28, 24);
    const std::uint32_t writeControl =
        Bits(m_pDevice->MMRegRead32(primary ? kSeqWriteControlD0 : kSeqWriteControlD0Lp), 7, 4);
    m_memory.timingWriteLatency =
        (writeControl + 1) / 2 + Bits(m_pDevice->MMRegRead32(kWriteLatencyExtra), 3, 2);
}

// Strobe mode: the memory clock code against the threshold of MC_SEQ_MISC7 picks the register
// that holds the strobe-mode delays.
void CFVMcControl::ReadVrefMiscRegister()
{
    const std::uint32_t threshold = Bits(m_pDevice->MMRegRead32(kSeqMisc7), 19, 16);
    const std::uint32_t clockCode = Bits(m_pDevice->MMRegRead32(kMemoryClockCode), 27, 24);
    const bool high = clockCode >= threshold;
    m_memory.vrefMiscRegister = high ? kSeqMisc5 : kSeqMisc6;
    m_memory.vrefMiscSelect = high ? 2 : 1;
}

void CFVMcControl::NameChip()
{
    struct Chip {
        bool (*is)(CDevice*);
        const char* name;
    };
    static const Chip kChips[] = {{pravik::IsMorvaneDevice, "Morvane"},
                                  {pravik::IsQuistDevice, "Quist"},
                                  {pravik::IsFelvoDevice, "Felvo"},
                                  {pravik::IsNambreDevice, "Nambre"},
                                  {pravik::IsSaquelDevice, "Saquel"}};
    const char* name = "Unknown";
    for (const Chip& chip : kChips) {
        if (chip.is(m_pDevice)) {
            name = chip.name;
            break;
        }
    }
    std::snprintf(m_memory.chipName, sizeof m_memory.chipName, "%s", name);
}

bool CFVMcControl::GetChipName(char* text)
{
    if (text == nullptr) {
        return false;
    }
    std::memcpy(text, m_memory.chipName, std::strlen(m_memory.chipName) + 1);
    return true;
}

void CFVMcControl::SelectMcd(std::uint32_t mcdSelect) const
{
    m_selection.Select(pravik::mc::McdOfSelector(mcdSelect));
}

std::uint32_t CFVMcControl::GetChannelCount() const
{
    return pravik::mc::ChannelCount(m_pDevice);
}

bool CFVMcControl::WaitForMcIdle(const char* operation) const
{
    for (std::uint32_t reads = 0; reads < kIdleWaitReads; ++reads) {
        if (Bits(m_pDevice->MMRegRead32(kIdleStatus), 13, 8) == 0) {
            return true;
        }
    }
    CToolLog::Instance()->Error << "CFVMcControl::" << operation
                                << "() - memory controller not idle, giving up" << std::endl;
    return false;
}

bool CFVMcControl::GetChannel(char* text)
{
    if (text == nullptr) {
        return false;
    }
    pravik::mc::ChannelMapText(m_pDevice, text);
    return true;
}

bool CFVMcControl::SetChannel(const char* text)
{
    if (text == nullptr) {
        return false;
    }
    const pravik::mc::ChannelText parsed = pravik::mc::ParseChannelText(text, kChannelTexts);
    if (!parsed.valid) {
        return false;
    }
    if (parsed.channelCode >= 0) {
        return SetConfigPreservingFB(kChannelCountItem,
                                     static_cast<std::uint32_t>(parsed.channelCode));
    }
    std::vector<std::uint32_t> kept(kPreservedDwords);
    for (std::uint32_t i = 0; i < kPreservedDwords; ++i) {
        kept[i] = pravik::mc::ReadFrameBuffer(m_pDevice, 4 * i);
    }
    const bool result = pravik::mc::WriteChannelMap(m_pDevice, *this, parsed.entries);
    if (result) {
        for (std::uint32_t i = 0; i < kPreservedDwords; ++i) {
            pravik::mc::WriteFrameBuffer(m_pDevice, 4 * i, kept[i]);
        }
    }
    return result;
}

bool CFVMcControl::SetConfigPreservingFB(std::uint32_t item, std::uint32_t value)
{
    std::vector<std::uint32_t> kept(kPreservedDwords);
    for (std::uint32_t i = 0; i < kPreservedDwords; ++i) {
        kept[i] = pravik::mc::ReadFrameBuffer(m_pDevice, 4 * i);
    }
    bool result = false;
    {
        const CMcdSelectionScope callerSelection(m_selection);
        m_selection.SelectAll(true);
        result = SetConfig(item, value);
    }
    for (std::uint32_t i = 0; i < kPreservedDwords; ++i) {
        pravik::mc::WriteFrameBuffer(m_pDevice, 4 * i, kept[i]);
    }
    return result;
}

// The size in dword 0x150A keeps its megabytes per unit of the old field (the divisor from the
// geometry the construction read).
bool CFVMcControl::SetConfig(std::uint32_t item, std::uint32_t value)
{
    struct Rescale {
        std::uint32_t item;
        std::uint32_t MemoryIdentity::*field;
        std::uint32_t fieldBias;  // the old field's bits are its value less this
        std::uint32_t valueBias;  // the new field's bits are the value less this
    };
    static const Rescale kRescales[] = {{kColumnItem, &MemoryIdentity::columnBits, 0, 0},
                                        {kRowItem, &MemoryIdentity::rowBits, 6, 6},
                                        {kBankItem, &MemoryIdentity::bankBits, 0, 0},
                                        {kRankItem, &MemoryIdentity::rankBit, 0, 0}};
    const Rescale* rescale = nullptr;
    for (const Rescale& entry : kRescales) {
        rescale = entry.item == item ? &entry : rescale;
    }
    const std::uint32_t quotient = rescale == nullptr
                                       ? 0
                                       : m_pDevice->MMRegRead32(kMemorySizeMb) >>
                                             (m_memory.*(rescale->field) - rescale->fieldBias);
    if (!CMcFieldControl::SetConfig(item, value)) {
        return false;
    }
    if (rescale != nullptr) {
        const std::uint32_t size = m_pDevice->MMRegRead32(kMemorySizeMb);
        m_pDevice->MMRegWrite32(kMemorySizeMb,
                                (size & 0xFFFF0000) | (quotient << (value - rescale->valueBias)));
        m_pDevice->MMRegRead32(kMemorySizeMb);
    }
    return true;
}

std::uint32_t CFVMcControl::ReadIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh)
{
    return pravik::mc::ReadFrameBuffer(m_pDevice, FrameBufferOffset(offsetLow, offsetHigh));
}

std::uint32_t CFVMcControl::WriteIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh,
                                             std::uint32_t value)
{
    pravik::mc::WriteFrameBuffer(m_pDevice, FrameBufferOffset(offsetLow, offsetHigh), value);
    return 0;
}

std::uint32_t CFVMcControl::ProbeMemorySize()
{
    return pravik::mc::ProbeMemorySize(m_selection, m_pDevice, GeometryBits(), kMaximumProbedMb);
}
