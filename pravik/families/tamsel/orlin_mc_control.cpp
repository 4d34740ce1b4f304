#include "pravik/families/tamsel/orlin_mc_control.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "pravik/device/graphics_device.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"
#include "pravik/frame/base/tool_log.h"

using namespace orlin_mc;
using pravik::mc::AllAtMost;
using pravik::mc::AnyGiven;
using pravik::mc::Put;
using pravik::mc::ValueAtMost;

namespace {

constexpr std::uint32_t kMaximumPhase = 15;
constexpr std::uint32_t kMaximumDllAdjust = 31;
constexpr std::uint32_t kPhasePerByte = 0x01010101;
constexpr std::uint32_t kSettleMicroseconds = 1000;
constexpr std::uint32_t kAutocalMicroseconds = 10000;
constexpr std::uint32_t kStrengthLatchMicroseconds = 5000;
constexpr std::uint32_t kStrengthLatchBits = 0x30000000;
constexpr std::uint32_t kMaximumStrength = 0x3F;
constexpr std::uint32_t kMaximumDcCode = 3;
constexpr std::uint32_t kMaximumDqOffset = 255;
constexpr std::uint32_t kMaximumDbiOffset = 63;
constexpr std::uint32_t kMaximumVrefOffset = 15;
constexpr std::uint32_t kIdleWaitReads = 100000;

constexpr std::uint32_t kPhaseWordsRxD0 = 256;
constexpr std::uint32_t kPhaseWordsRxD1 = 272;
constexpr std::uint32_t kPhaseWordsTxD0 = 288;
constexpr std::uint32_t kPhaseWordsTxD1 = 304;
constexpr std::uint32_t kLanes = 8;
constexpr std::uint32_t kEdcRxPhaseD0 = 265;
constexpr std::uint32_t kEdcRxPhaseD1 = 281;
constexpr std::uint32_t kDbiTxPhaseD0 = 296;
constexpr std::uint32_t kEdcTxPhaseD0 = 297;
constexpr std::uint32_t kWckTxPhaseD0 = 298;
constexpr std::uint32_t kClockTxPhaseD0 = 299;
constexpr std::uint32_t kAddressLowTxPhaseD0 = 300;
constexpr std::uint32_t kAddressHighTxPhaseD0 = 301;
constexpr std::uint32_t kAcmdTxPhaseD0 = 302;
constexpr std::uint32_t kCommandTxPhaseD0 = 303;
constexpr std::uint32_t kD1Words = 16;  // a D1 phase word follows its D0 word by 16

const std::uint32_t* FirstGiven(std::initializer_list<const std::uint32_t*> values)
{
    for (const std::uint32_t* value : values) {
        if (value != nullptr) {
            return value;
        }
    }
    return nullptr;
}

// A signed offset from a magnitude and a sign bit that is set for values that are not negative.
std::uint32_t SignedOffset(std::uint32_t magnitude, bool notNegative)
{
    return notNegative ? magnitude : 0u - magnitude;
}

std::uint32_t Magnitude(std::int32_t value)
{
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

struct NamedCode {
    std::uint32_t code;
    const char* name;
};

const NamedCode kMemoryTypes[] = {{1, "DDR1"},  {2, "DDR2"},  {3, "GDDR3"},
                                  {11, "DDR3"}, {4, "GDDR4"}, {5, "GDDR5"}};
const NamedCode kVendors[] = {{1, "SAMSUNG"}, {2, "QIMONDA"}, {3, "ELPIDA"}, {4, "ETRON"},
                              {5, "NANYA"},   {6, "HYNIX"},   {7, "MOSEL"},  {8, "WINBOND"},
                              {9, "ESMT"},    {15, "MICRON"}};

template <std::size_t Size, std::size_t Count>
void CopyName(char (&target)[Size], const NamedCode (&names)[Count], std::uint32_t code,
              const char* other)
{
    const char* name = other;
    for (const NamedCode& entry : names) {
        if (entry.code == code) {
            name = entry.name;
        }
    }
    std::snprintf(target, Size, "%s", name);
}

}  // namespace

COrlinMcControl::COrlinMcControl(CGraphicsDevice* device) : CMcControl(device)
{
    ReadMemoryConfiguration();
}

COrlinMcControl::COrlinMcControl(const COrlinMcControl& other)
    : CMcControl(other.m_pDevice),
      m_registerTable(other.m_registerTable),
      m_registerCount(other.m_registerCount),
      m_groupNames(other.m_groupNames),
      m_groupCount(other.m_groupCount),
      m_savedMcConfig(other.m_savedMcConfig),
      m_savedTileSelect(other.m_savedTileSelect),
      m_memory(other.m_memory),
      m_memoryClock(other.m_memoryClock),
      m_engineClock(other.m_engineClock),
      m_menuInput(other.m_menuInput),
      m_programRunner(other.m_programRunner)
{
}

std::unique_ptr<CMcControl> COrlinMcControl::Clone()
{
    return std::unique_ptr<CMcControl>(new (std::nothrow) COrlinMcControl(*this));
}

void COrlinMcControl::ReadMemoryConfiguration()
{
    SaveSelection();
    const std::uint32_t misc0 = m_pDevice->MMRegRead32(kSeqMisc0);
    CopyName(m_memory.typeName, kMemoryTypes, Bits(misc0, 31, 28), "MEM");
    SelectAllMcds();
    const std::uint32_t ramConfig = m_pDevice->MMRegRead32(kArbRamConfig);
    m_memory.bankBits = Bits(ramConfig, 1, 0) + 2;
    m_memory.rankBit = Bits(ramConfig, 2, 2);
    m_memory.channelCode = Bits(m_pDevice->MMRegRead32(kSharedChannelMap), 13, 12);
    m_memory.asicBurstCode = 3 - Bits(m_pDevice->MMRegRead32(kSeqDram), 14, 14);
    const bool primaryTimings = Bits(m_pDevice->MMRegRead32(kTimingSet), 16, 16) != 0;
    m_memory.asicCasLatency =
        Bits(m_pDevice->MMRegRead32(primaryTimings ? kSeqCasTiming : kSeqCasTimingLp), 28, 24);
    const std::uint32_t writeLatency = Bits(
        m_pDevice->MMRegRead32(primaryTimings ? kSeqWriteControlD0 : kSeqWriteControlD0Lp), 7, 4);
    m_memory.asicWriteLatency =
        (writeLatency + 1) / 2 + Bits(m_pDevice->MMRegRead32(kWriteLatencyExtra), 3, 2);
    DecodeMemoryVendor(static_cast<std::uint8_t>(Bits(misc0, 11, 8)));
    const std::uint32_t modeRegisters01 = m_pDevice->MMRegRead32(kModeRegisters01);
    const std::uint32_t modeRegisters23 = m_pDevice->MMRegRead32(kModeRegisters23);
    m_memory.mr0 = Bits(modeRegisters01, 15, 0);
    m_memory.mr1 = Bits(modeRegisters01, 31, 16);
    m_memory.mr2 = Bits(modeRegisters23, 15, 0);
    DecodeModeRegisters(m_memory.mr0, m_memory.mr2);
    m_memory.strobeMode = 0;
    if (Bits(modeRegisters23, 21, 21) != 0) {
        const std::uint32_t threshold = Bits(m_pDevice->MMRegRead32(kSeqMisc7), 19, 16);
        const std::uint32_t clockCode = Bits(m_pDevice->MMRegRead32(kMemoryClockCode), 27, 24);
        m_memory.strobeMode = clockCode >= threshold ? 2 : 1;
        m_memory.strobeModeRegister = clockCode >= threshold ? kSeqMisc5 : kSeqMisc6;
    }
    RestoreSelection();
    ChooseRegisterTables();
}

void COrlinMcControl::DecodeMemoryVendor(std::uint8_t code)
{
    CopyName(m_memory.vendorName, kVendors, code, "UNKNOWN");
}

bool COrlinMcControl::IsType(const char* name) const
{
    return std::memcmp(m_memory.typeName, name, std::strlen(name) + 1) == 0;
}

void COrlinMcControl::DecodeModeRegisters(std::uint32_t mr0, std::uint32_t mr2)
{
    MemoryConfiguration& m = m_memory;
    if (IsType("GDDR5")) {
        m.dramCasLatency = Bits(mr0, 6, 3) + 5;
        m.dramWriteLatency = Bits(mr0, 2, 0);
        m.dramBurstCode = 3;
        m.dramWriteRecovery = (mr0 >> 8) + 4;
    } else if (IsType("GDDR4")) {
        const std::uint32_t cas = Bits(mr0, 6, 3);
        m.dramCasLatency = cas < 6 ? cas + 16 : cas;
        m.dramWriteLatency = Bits(mr0, 11, 9);
        m.dramBurstCode = 3;
    } else if (IsType("GDDR3")) {
        const std::uint32_t cas = Bits(mr0, 6, 4);
        if (std::strcmp(m.vendorName, "QIMONDA") == 0) {
            m.dramCasLatency = cas == 7 ? 7 : cas + 8;
        } else if (Bits(mr0, 2, 2) != 0) {
            m.dramCasLatency = cas + 12;
        } else {
            m.dramCasLatency = cas < 5 ? cas + 8 : cas;
        }
        m.dramWriteLatency = Bits(mr0, 11, 9);
        m.dramBurstCode = Bits(mr0, 1, 0);
    } else if (IsType("DDR3")) {
        m.dramCasLatency = Bits(mr0, 2, 2) * 8 + Bits(mr0, 6, 4) + 4;
        m.dramWriteLatency = Bits(mr2, 5, 3) + 5;
        m.dramBurstCode = Bits(mr0, 1, 0) != 0 ? 2 : 3;
    } else if (IsType("DDR2")) {
        m.dramCasLatency = Bits(mr0, 7, 4);
        m.dramWriteLatency = m.dramCasLatency - 1;
        m.dramBurstCode = Bits(mr0, 1, 0);
    } else {
        m.dramCasLatency = Bits(mr0, 7, 4);
        m.dramWriteLatency = 1;
        m.dramBurstCode = Bits(mr0, 1, 0);
    }
}

std::uint32_t COrlinMcControl::ReadTrainingWord(std::uint32_t index)
{
    m_pDevice->MMRegWrite32(kTrainingIndex, index);
    return m_pDevice->MMRegRead32(kTrainingData);
}

void COrlinMcControl::WriteTrainingWord(std::uint32_t index, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(kTrainingIndex, index);
    m_pDevice->MMRegWrite32(kTrainingData, value);
}

void COrlinMcControl::WritePhaseWords(std::initializer_list<std::uint32_t> words,
                                      std::uint32_t phase)
{
    for (const std::uint32_t word : words) {
        WriteTrainingWord(word, phase * kPhasePerByte);
    }
}

void COrlinMcControl::WriteField(std::uint32_t reg, unsigned high, unsigned low,
                                 std::uint32_t field)
{
    m_pDevice->MMRegWrite32(reg, WithBits(m_pDevice->MMRegRead32(reg), high, low, field));
}

void COrlinMcControl::WriteFields(std::initializer_list<std::uint32_t> registers, unsigned high,
                                  unsigned low, std::uint32_t field)
{
    for (const std::uint32_t reg : registers) {
        WriteField(reg, high, low, field);
    }
}

void COrlinMcControl::SettleAfterTuning()
{
    SyncMclkYclk();
    m_pDevice->MicroSecondDelay(kSettleMicroseconds);
    m_pDevice->MicroSecondDelay(kSettleMicroseconds);
}

void COrlinMcControl::SaveSelection()
{
    m_savedMcConfig = m_pDevice->MMRegRead32(kMcConfig);
    m_savedTileSelect = m_pDevice->MMRegRead32(kTileSelect);
}

void COrlinMcControl::RestoreSelection()
{
    m_pDevice->MMRegWrite32(kMcConfig, m_savedMcConfig);
    m_pDevice->MMRegWrite32(kTileSelect, m_savedTileSelect);
}

void COrlinMcControl::SelectAllMcds()
{
    m_pDevice->MMRegWrite32(kTileSelect, kAllMcds);
    m_pDevice->MMRegWrite32(kMcConfig, kAllMcds);
}

void COrlinMcControl::SelectMcd(std::uint32_t mcd)
{
    m_pDevice->MMRegWrite32(kMcConfig, McConfigOf(mcd));
    m_pDevice->MMRegWrite32(kTileSelect, TileSelectOf(mcd));
}

bool COrlinMcControl::WaitForMcIdle(const char* operation)
{
    for (std::uint32_t reads = 0; reads < kIdleWaitReads; ++reads) {
        if (Bits(m_pDevice->MMRegRead32(kGuiStatus), 13, 8) == 0) {
            return true;
        }
    }
    CToolLog::Instance()->Error << "COrlinMcControl::" << operation
                                << "() - memory controller not idle, giving up" << std::endl;
    return false;
}

bool COrlinMcControl::GetAdj(std::uint32_t* dllAdj, std::uint32_t* edcRxPhase,
                             std::uint32_t* dqRxPhase, std::uint32_t* rxAdj)
{
    if (!AnyGiven({dllAdj, edcRxPhase, dqRxPhase, rxAdj})) {
        return false;
    }
    if (dllAdj != nullptr) {
        *dllAdj = Bits(m_pDevice->MMRegRead32(kMclkPowerManagement), 4, 0);
    }
    if (edcRxPhase != nullptr) {
        *edcRxPhase = Bits(ReadTrainingWord(kEdcRxPhaseD0), 3, 0);
    }
    if (dqRxPhase != nullptr) {
        *dqRxPhase = Bits(ReadTrainingWord(kPhaseWordsRxD0), 3, 0);
    }
    if (rxAdj != nullptr) {
        *rxAdj = Bits(m_pDevice->MMRegRead32(kRxControlDphy0D0), 27, 20);
    }
    return true;
}

bool COrlinMcControl::SetAdj(std::uint32_t* dllAdj, std::uint32_t* edcRxPhase,
                             std::uint32_t* dqRxPhase, std::uint32_t* rxAdj)
{
    if (!AnyGiven({dllAdj, edcRxPhase, dqRxPhase, rxAdj}) ||
        !ValueAtMost(dllAdj, kMaximumDllAdjust) ||
        !AllAtMost({edcRxPhase, dqRxPhase, rxAdj}, kMaximumPhase)) {
        return false;
    }
    if (dllAdj != nullptr) {
        WriteField(kMclkPowerManagement, 4, 0, *dllAdj);
    }
    if (edcRxPhase != nullptr) {
        WritePhaseWords({kEdcRxPhaseD0, kEdcRxPhaseD1}, *edcRxPhase);
    }
    if (dqRxPhase != nullptr) {
        for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
            WritePhaseWords({kPhaseWordsRxD0 + lane, kPhaseWordsRxD1 + lane}, *dqRxPhase);
        }
    }
    if (rxAdj != nullptr) {
        for (const std::uint32_t reg :
             {kRxControlDphy0D0, kRxControlDphy0D1, kRxControlDphy1D0, kRxControlDphy1D1}) {
            WriteField(reg, 27, 20, *rxAdj * 0x11);
        }
    }
    SettleAfterTuning();
    return true;
}

bool COrlinMcControl::GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                              std::uint32_t* wdq)
{
    if (!AnyGiven({clk, add, cmd, dq, qs, wck, wdq})) {
        return false;
    }
    const struct {
        std::uint32_t* out;
        std::uint32_t word;
    } phases[] = {{clk, kClockTxPhaseD0},
                  {add, kAddressLowTxPhaseD0},
                  {cmd, kCommandTxPhaseD0},
                  {dq, kPhaseWordsTxD0},
                  {qs, kDbiTxPhaseD0}};
    for (const auto& phase : phases) {
        if (phase.out != nullptr) {
            *phase.out = Bits(ReadTrainingWord(phase.word), 3, 0);
        }
    }
    if (wck != nullptr || wdq != nullptr) {
        const std::uint32_t misc5 = m_pDevice->MMRegRead32(kSeqMisc5);
        Put(wck, Bits(misc5, 19, 16));
        Put(wdq, Bits(misc5, 15, 12));
    }
    return true;
}

bool COrlinMcControl::SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                              std::uint32_t* wdq)
{
    if (!AnyGiven({clk, add, cmd, dq, qs, wck, wdq}) ||
        !AllAtMost({clk, add, cmd, dq, qs, wck, wdq}, kMaximumPhase)) {
        return false;
    }
    const auto writeAcmdHalf = [this](unsigned high, unsigned low, std::uint32_t phase) {
        for (const std::uint32_t word : {kAcmdTxPhaseD0, kAcmdTxPhaseD0 + kD1Words}) {
            WriteTrainingWord(word, WithBits(ReadTrainingWord(word), high, low, phase * 0x0101));
        }
    };
    if (clk != nullptr) {
        WritePhaseWords({kClockTxPhaseD0, kClockTxPhaseD0 + kD1Words}, *clk);
    }
    if (cmd != nullptr) {
        WritePhaseWords({kCommandTxPhaseD0, kCommandTxPhaseD0 + kD1Words}, *cmd);
        writeAcmdHalf(31, 16, *cmd);
    }
    if (add != nullptr) {
        WritePhaseWords({kAddressLowTxPhaseD0, kAddressLowTxPhaseD0 + kD1Words,
                         kAddressHighTxPhaseD0, kAddressHighTxPhaseD0 + kD1Words},
                        *add);
        writeAcmdHalf(15, 0, *add);
    }
    if (dq != nullptr) {
        for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
            WritePhaseWords({kPhaseWordsTxD0 + lane, kPhaseWordsTxD1 + lane}, *dq);
        }
        WritePhaseWords({kWckTxPhaseD0, kWckTxPhaseD0 + kD1Words}, *dq);
    }
    if (qs != nullptr) {
        WritePhaseWords(
            {kDbiTxPhaseD0, kDbiTxPhaseD0 + kD1Words, kEdcTxPhaseD0, kEdcTxPhaseD0 + kD1Words},
            *qs);
    }
    if (wck != nullptr) {
        WriteField(kSeqMisc5, 19, 16, *wck);
    }
    if (wdq != nullptr) {
        WriteField(kSeqMisc5, 15, 12, *wdq);
    }
    SettleAfterTuning();
    return true;
}

bool COrlinMcControl::GetTRxoffset(std::uint32_t* txDq, std::uint32_t* txDbi, std::uint32_t* rxDq)
{
    if (!AnyGiven({txDq, txDbi, rxDq})) {
        return false;
    }
    if (txDq != nullptr || rxDq != nullptr) {
        const std::uint32_t offsets = ReadTrainingWord(kOffsetWord);
        Put(txDq, SignedOffset(Bits(offsets, 31, 24), Bits(offsets, 10, 10) != 0));
        Put(rxDq, SignedOffset(Bits(offsets, 23, 16), Bits(offsets, 2, 2) != 0));
    }
    if (txDbi != nullptr) {
        const std::uint32_t pads = m_pDevice->MMRegRead32(kPadControlD1);
        *txDbi = Bits(pads, 0, 0) == 0 ? kNoDbiOffset
                                       : SignedOffset(Bits(pads, 7, 2), Bits(pads, 1, 1) != 0);
    }
    return true;
}

bool COrlinMcControl::SetTRxoffset(std::uint32_t* txDq, std::uint32_t* txDbi, std::uint32_t* rxDq)
{
    const auto magnitudeAtMost = [](const std::uint32_t* value, std::uint32_t maximum) {
        return value == nullptr || Magnitude(static_cast<std::int32_t>(*value)) <= maximum;
    };
    if (!AnyGiven({txDq, txDbi, rxDq}) || !magnitudeAtMost(txDq, kMaximumDqOffset) ||
        !magnitudeAtMost(txDbi, kMaximumDbiOffset) || !magnitudeAtMost(rxDq, kMaximumDqOffset)) {
        return false;
    }
    const auto notNegative = [](std::uint32_t value) {
        return static_cast<std::int32_t>(value) >= 0;
    };
    const auto magnitude = [](std::uint32_t value) {
        return Magnitude(static_cast<std::int32_t>(value));
    };
    if (txDq != nullptr) {
        const std::uint32_t word = ReadTrainingWord(kOffsetWord);
        WriteTrainingWord(kOffsetWord, (word & 0x00FF00FF) | 0x3800 |
                                           (notNegative(*txDq) ? 0x400 : 0) |
                                           (magnitude(*txDq) << 24));
    }
    if (txDbi != nullptr) {
        const std::uint32_t pads = m_pDevice->MMRegRead32(kPadControlD1);
        m_pDevice->MMRegWrite32(kPadControlD1, (pads & 0xFFFFFF01) | 1 |
                                                   (notNegative(*txDbi) ? 2 : 0) |
                                                   (magnitude(*txDbi) << 2));
    }
    if (rxDq != nullptr) {
        const std::uint32_t word = ReadTrainingWord(kOffsetWord);
        WriteTrainingWord(kOffsetWord, (word & 0xFF00FF38) | 0x38 | (notNegative(*rxDq) ? 4 : 0) |
                                           (magnitude(*rxDq) << 16));
    }
    RetrainMemory();
    return true;
}

bool COrlinMcControl::GetAutocal(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                                 std::uint32_t* dq, std::uint32_t* qs)
{
    return AnyGiven({clk, add, cmd, dq, qs});
}

// The calibration flags are bits 0 and 4 of dq and qs; other bits are refused (they would
// reach the neighbouring strength fields).
bool COrlinMcControl::SetAutocal(std::uint32_t /*clk*/, std::uint32_t /*add*/,
                                 std::uint32_t /*cmd*/, std::uint32_t* dq, std::uint32_t* qs)
{
    constexpr std::uint32_t kFlagBits = 0x11;
    for (const std::uint32_t* value : {dq, qs}) {
        if (value != nullptr && (*value & ~kFlagBits) != 0) {
            return false;
        }
    }
    const bool on = (dq != nullptr && *dq != 0) || (qs != nullptr && *qs != 0);
    for (const std::uint32_t reg : {kImpedanceControl, kImpedanceControl1}) {
        WriteField(reg, 31, 29, on ? 0x7 : 0);
    }
    m_pDevice->MicroSecondDelay(kAutocalMicroseconds);
    const auto setFlags = [this](std::uint32_t flags, std::uint32_t value) {
        for (const std::uint32_t reg : {kDphyStrengthD0, kDphyStrengthD1}) {
            m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~flags) | value);
        }
    };
    if (dq != nullptr) {
        setFlags((1u << 28) | (1u << 24), *dq << 24);
    }
    if (qs != nullptr) {
        setFlags((1u << 29) | (1u << 25), *qs << 25);
    }
    return true;
}

bool COrlinMcControl::GetRcvdc(std::uint32_t* dq, std::uint32_t* qs)
{
    return AnyGiven({dq, qs});
}

bool COrlinMcControl::SetRcvdc(std::uint32_t* dq, std::uint32_t* qs)
{
    return AnyGiven({dq, qs}) && AllAtMost({dq, qs}, kMaximumDcCode);
}

bool COrlinMcControl::GetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs)
{
    return AnyGiven({clk, add, cmd, dq, qs});
}

bool COrlinMcControl::SetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs)
{
    return AnyGiven({clk, add, cmd, dq, qs}) && AllAtMost({clk, add, cmd, dq, qs}, kMaximumDcCode);
}

bool COrlinMcControl::GetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({clk, add, cmd, dq, qs})) {
        return false;
    }
    if (AnyGiven({clk, add, cmd})) {
        const std::uint32_t drive = Bits(m_pDevice->MMRegRead32(kTxControlAphyD0), 19, 16);
        for (std::uint32_t* out : {clk, add, cmd}) {
            Put(out, drive);
        }
    }
    if (AnyGiven({dq, qs})) {
        const std::uint32_t drive = Bits(m_pDevice->MMRegRead32(kTxControlDphy0D0), 19, 16);
        Put(dq, drive);
        Put(qs, drive);
    }
    return true;
}

bool COrlinMcControl::SetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({clk, add, cmd, dq, qs}) || !AllAtMost({clk, add, cmd, dq, qs}, kMaximumPhase)) {
        return false;
    }
    if (const std::uint32_t* aphy = FirstGiven({clk, add, cmd})) {
        WriteFields({kTxControlAphyD0, kTxControlAphyD1}, 19, 16, *aphy);
    }
    if (const std::uint32_t* dphy = FirstGiven({dq, qs})) {
        WriteFields({kTxControlDphy0D0, kTxControlDphy0D1, kTxControlDphy1D0, kTxControlDphy1D1},
                    19, 16, *dphy);
    }
    return true;
}

bool COrlinMcControl::GetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({clk, add, cmd, dq, qs})) {
        return false;
    }
    if (AnyGiven({clk, add, cmd})) {
        const std::uint32_t aphy = m_pDevice->MMRegRead32(kAphyStrengthD0);
        Put(clk, Bits(aphy, 23, 12));
        Put(cmd, Bits(aphy, 11, 0));
        Put(add, Bits(aphy, 11, 0));
    }
    if (AnyGiven({dq, qs})) {
        const std::uint32_t dphy = m_pDevice->MMRegRead32(kDphyStrengthD0);
        Put(qs, Bits(dphy, 23, 12));
        Put(dq, Bits(dphy, 11, 0));
    }
    return true;
}

bool COrlinMcControl::SetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    // P in bits 7:0, N in bits 15:8, each at most 0x3F.
    const auto valid = [](const std::uint32_t* value) {
        return value == nullptr ||
               (Bits(*value, 7, 0) <= kMaximumStrength && Bits(*value, 31, 8) <= kMaximumStrength);
    };
    if (!AnyGiven({clk, add, cmd, dq, qs}) || !valid(clk) || !valid(add) || !valid(cmd) ||
        !valid(dq) || !valid(qs)) {
        return false;
    }
    const auto field = [](std::uint32_t value) {
        return Bits(value, 15, 8) << 6 | Bits(value, 7, 0);
    };
    if (qs != nullptr) {
        WriteFields({kDphyStrengthD0, kDphyStrengthD1}, 23, 12, field(*qs));
    }
    if (dq != nullptr) {
        WriteFields({kDphyStrengthD0, kDphyStrengthD1}, 11, 0, field(*dq));
    }
    if (const std::uint32_t* addressCommand = FirstGiven({add, cmd})) {
        WriteFields({kAphyStrengthD0, kAphyStrengthD1}, 11, 0, field(*addressCommand));
    }
    if (clk != nullptr) {
        WriteFields({kAphyStrengthD0, kAphyStrengthD1}, 23, 12, field(*clk));
    }
    LatchPadStrength();
    return true;
}

void COrlinMcControl::LatchPadStrength()
{
    for (const bool set : {true, false}) {
        for (const std::uint32_t reg :
             {kDphyStrengthD0, kDphyStrengthD1, kAphyStrengthD0, kAphyStrengthD1}) {
            const std::uint32_t value = m_pDevice->MMRegRead32(reg);
            m_pDevice->MMRegWrite32(reg,
                                    set ? value | kStrengthLatchBits : value & ~kStrengthLatchBits);
            m_pDevice->MMRegRead32(reg);
        }
        m_pDevice->MicroSecondDelay(kStrengthLatchMicroseconds);
    }
}

bool COrlinMcControl::GetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({dq, qs})) {
        return false;
    }
    const std::uint32_t termination = Bits(m_pDevice->MMRegRead32(kTxControlDphy0D0), 11, 8);
    Put(dq, termination);
    Put(qs, termination);
    return true;
}

bool COrlinMcControl::SetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({dq, qs}) || !AllAtMost({dq, qs}, kMaximumPhase)) {
        return false;
    }
    for (const std::uint32_t* value : {qs, dq}) {
        if (value != nullptr) {
            WriteFields(
                {kTxControlDphy0D0, kTxControlDphy0D1, kTxControlDphy1D0, kTxControlDphy1D1}, 11, 8,
                *value);
        }
    }
    return true;
}

bool COrlinMcControl::DecodeDrv(std::uint32_t code, std::uint32_t* firstOhm,
                                std::uint32_t* secondOhm)
{
    return pravik::mc::DecodeImpedanceCode(code, firstOhm, secondOhm);
}

bool COrlinMcControl::DecodeTerm(std::uint32_t code, std::uint32_t* firstOhm,
                                 std::uint32_t* secondOhm)
{
    return DecodeDrv(code, firstOhm, secondOhm);
}

// Offsets are 4-bit codes: a larger one is refused before anything is written.
bool COrlinMcControl::SetVref(std::uint32_t external, std::uint32_t* dqLevel,
                              std::int32_t* dqOffset, std::uint32_t* qsLevel,
                              std::int32_t* qsOffset)
{
    if (external == 0 && !AnyGiven({dqLevel, dqOffset, qsLevel, qsOffset})) {
        return false;
    }
    for (const std::int32_t* offset : {dqOffset, qsOffset}) {
        if (offset != nullptr &&
            (*offset < 0 || *offset > static_cast<std::int32_t>(kMaximumVrefOffset))) {
            return false;
        }
    }
    const std::initializer_list<std::uint32_t> receivers = {kRxControlDphy0D0, kRxControlDphy1D0,
                                                            kRxControlDphy0D1, kRxControlDphy1D1};
    if (external != 0) {
        WriteFields(receivers, 16, 16, 0);
        for (const std::uint32_t reg : {kIoReserveD0, kIoReserveD1}) {
            m_pDevice->MMRegWrite32(reg, m_pDevice->MMRegRead32(reg) & ~((1u << 20) | (1u << 4)));
        }
    }
    if (dqLevel != nullptr && dqOffset != nullptr) {
        if (*dqLevel != 50 && *dqLevel != 70) {
            return false;
        }
        WriteFields({kTxControlDphy0D0, kTxControlDphy1D0, kTxControlDphy0D1, kTxControlDphy1D1}, 4,
                    4, *dqLevel == 50 ? 1 : 0);
        for (const std::uint32_t reg : receivers) {
            const std::uint32_t value = m_pDevice->MMRegRead32(reg) | (1u << 16);
            m_pDevice->MMRegWrite32(reg,
                                    WithBits(value, 11, 8, static_cast<std::uint32_t>(*dqOffset)));
        }
    }
    if (qsLevel != nullptr && qsOffset != nullptr) {
        std::uint32_t clear = 0;
        std::uint32_t set = 0;
        switch (*qsLevel) {
        case 50:
            set = 0x1313;
            break;
        case 60:
            clear = (1u << 9) | (1u << 1);
            set = 0x1111;
            break;
        case 70:
            clear = 0x303;
            set = 0x1010;
            break;
        default:
            return false;
        }
        for (const std::uint32_t reg : {kIoReserveD0, kIoReserveD1}) {
            m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
        }
        WriteFields(receivers, 15, 12, static_cast<std::uint32_t>(*qsOffset));
    }
    return true;
}
