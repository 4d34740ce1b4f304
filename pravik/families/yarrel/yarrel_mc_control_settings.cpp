// The Yarrel memory-controller control's option help, its settings screen of channel A and the
// TX/RX DQ and DBI offsets of every channel, shown and set per channel. The TX DBI offset sits
// in the IO-debug words' bits 23:16, the RX DQ offset in the pad controls' low fields.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "pravik/families/shared/mc/mc_console_text.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/yarrel/registers_yarrel_dct.h"
#include "pravik/families/yarrel/yarrel_mc_control.h"

using namespace pravik::mc::sorlen_regs;
namespace f2 = pravik::mc::yarrel_f2;

using namespace pravik::mc::fields;
using pravik::mc::Printf;

namespace {

constexpr std::uint32_t kMostChannels = 8;
constexpr std::uint32_t kScramblingQuery = 6;

constexpr const char* kChannelHelp[] = {
    "  -mcchannel        Display memory channel configuration",
};

constexpr const char* kDumpHelp[] = {
    "  -mcframe          Dump frame registers per tile",
    "  -mcphase          Dump phase registers per tile",
    "  -mctrainf         Dump training registers per tile and ucode version",
    "  -mcregseq         Dump all SEQ registers",
    "  -mcoffset         Display TX/RX DQ/DBI offsets per channel",
    "  -mctxoffsetdq=<n> Set TX DQ offset for all channels",
    "  -mcrxoffsetdq=<n> Set RX DQ offset for all channels",
};

constexpr const char* kInjectionHelp[] = {
    "  -mcinjectdctedcerr=<m,c[,d]>   Inject DCT EDC error.",
    "                                 m=mode(0-3), c=count(0-0xfffff), d=DCT(0-3)",
};

constexpr const char* kAutocalHelp[] = {
    "  -mcautocal=<val>     val=on|off",
};

using HelpLines = std::span<const char* const>;

constexpr HelpLines kCommon = pravik::mc::kMcCommonHelpLines;
constexpr HelpLines kInternal = kMcHelpInternal;

// The public option list, 49 lines.
const HelpLines kPublicHelp[] = {
    kCommon.first(4),
    kChannelHelp,
    HelpLines(kMcHelpVrefDisplay).first(1),
    kCommon.subspan(13, 1),
    kDumpHelp,
    kCommon.subspan(9, 4),
    kMcHelpVrefRanges,
    HelpLines(kMcHelpFrameBuffer).first(2),
    HelpLines(kMcHelpDrivers).subspan(2),
    kMcHelpStrengths,
    kMcHelpTerminations,
    kMcHelpEdcMonitor,
    kInjectionHelp,
};

// The internal list, 12 lines: heading to counters, FA status, calibration, then the offsets.
const HelpLines kInternalHelp[] = {
    kInternal.first(6),
    kInternal.subspan(14, 1),
    kAutocalHelp,
    kInternal.subspan(6, 4),
};

}  // namespace

bool CYarrelMcControl::Help(std::uint32_t internal)
{
    for (const HelpLines lines : kPublicHelp) {
        PrintMcHelpLines(lines);
    }
    if (internal != 0) {
        for (const HelpLines lines : kInternalHelp) {
            PrintMcHelpLines(lines);
        }
    }
    pravik::mc::FlushConsole();
    return true;
}

bool CYarrelMcControl::DisplaySettings()
{
    const bool gddr5 = std::strcmp(m_memory.memoryType, "GDDR5") == 0;
    const bool strobeMode = m_memory.strobeMode != 0;
    const pravik::mc::SettingsPads pads = {
        m_dct.ReadF2(f2::kMcIoTxcntlDphy0D0),
        m_dct.ReadF2(f2::kMcIoTxcntlAphyD0),
        m_dct.ReadF2(f2::kMcIoRxcntlDphy0D0),
        m_dct.ReadF2(f2::kMcIoRxcntl1Dphy0D0),
        m_dct.ReadF2(f2::kMcIoDphyStrCntlD0),
        m_dct.ReadF2(f2::kMcIoAphyStrCntlD0),
        IsSet(m_dct.ReadF2(f2::kMcImpCntl), f2::kMcImpCntlCalibrating)};
    pravik::mc::PrintSettingsDisplay(
        {[&] { PrintSettingsHead(gddr5); },
         [&] { pravik::mc::PrintPadLines(pads, !(gddr5 && !strobeMode)); },
         [&] {
             pravik::mc::PrintYclkEdgeLine(m_dct, std::strcmp(m_memory.memoryType, "GDDR3") == 0,
                                           m_dct.ReadF2(f2::kMcSeqWrCtlD0),
                                           m_dct.ReadF2(f2::kMcSeqTxframingEdcD0),
                                           m_dct.ReadF2(f2::kMcSeqTxframingByte0D0));
         },
         [&] {
             pravik::mc::PrintWriteDelayLine(m_dct, m_memory.memoryType, strobeMode);
             if (!gddr5 || strobeMode) {
                 pravik::mc::PrintReadDelayLine(m_dct, GetReadDelayCode());
             }
         },
         [&] { pravik::mc::PrintPadStrengthOffsetLines(pads); },
         [&] { pravik::mc::PrintMcVrefLine(pads); },
         [&] {
             pravik::mc::PrintDramPadLines(
                 m_memory.memoryType, m_memory.modeRegister1, m_memory.geometry.rankBit,
                 m_dct.ReadF2(f2::kMcSeqReserveM), m_dct.ReadIndexed(kMcIoDebugDeviceWidth));
         },
         [&] {
             pravik::mc::PrintDramVrefLine(
                 strobeMode, strobeMode ? m_dct.ReadF2(m_memory.strobeModeRegister) : 0,
                 m_dct.ReadF2(f2::kMcSeqMisc4));
         }},
        gddr5);
    return true;
}

void CYarrelMcControl::PrintSettingsHead(bool gddr5)
{
    Printf("%s Channel A Bit[31:0] MC Setting:\n", m_chipName);
    Printf(gddr5 ? "  MEM PLL: " : "  MEM DLL: ");
    Printf(pravik::mc::DramDllState(m_memory.memoryType, m_memory.modeRegister1) == 1 ? "OFF   "
                                                                                      : "ON    ");
    std::uint32_t scrambling = 0;
    MiscFunctions(kScramblingQuery, &scrambling, nullptr);
    Printf(scrambling != 0 ? "SCRAMBLE: ON   \n" : "SCRAMBLE: OFF   \n");
    if (gddr5 && m_memory.strobeMode != 0) {
        std::uint32_t version = 0;
        GetMcUcodeVersion(&version, nullptr, 0);
        const bool trained = version != 0;
        pravik::mc::PrintStrobeModeLine(
            m_dct.ReadF2(f2::kMcSeqMisc7), m_memory.strobeMode == 2,
            m_dct.ReadF2(trained ? m_memory.strobeModeRegister : f2::kMcSeqReserve0S));
    } else if (gddr5) {
        const std::uint32_t threshold =
            FieldOf(m_dct.ReadF2(f2::kMcSeqMisc5), f2::kMcSeqMisc5SpeedThreshold);
        const std::uint32_t speed = FieldOf(m_dct.ReadF2(f2::kMcSeqCg), f2::kMcSeqCgClockCode);
        Printf(speed > threshold ? "  HIGH SPEED MODE (HCLK >= %d Mhz)\n"
                                 : "  LOW SPEED MODE (HCLK < %d Mhz)\n",
               static_cast<int>((threshold + 2) * 50));
    }
    pravik::mc::PrintSettingsColumns(gddr5);
}

void CYarrelMcControl::PrintSettingField(std::uint32_t value, std::uint32_t side,
                                         std::uint32_t kind) const
{
    switch (kind) {
    case 2:
        pravik::mc::PrintPadDriveCell(value, side);
        break;
    case 5:
        pravik::mc::PrintDramOdtCell(m_memory.memoryType, m_memory.modeRegister1,
                                     m_memory.geometry.rankBit, m_dct.ReadF2(f2::kMcSeqReserveM));
        break;
    case 6:
        if (!IsSet(m_dct.ReadF2(f2::kMcIoRxcntlDphy0D0), f2::kMcIoRxcntlDphy0D0Ddr3Vref)) {
            Printf("%+5.2f%% ", (static_cast<int>(~value & 0x1F) - 16) * 0.375);
        } else {
            Printf("       ");
        }
        break;
    default:
        pravik::mc::PrintSharedSettingCell(value, side, kind, m_memory.memoryType,
                                           m_memory.modeRegister1);
        break;
    }
}

std::uint32_t CYarrelMcControl::ReadVrefPercent(std::uint32_t which) const
{
    pravik::mc::SettingsPads pads = {};
    pads.dataPads = m_dct.ReadF2(f2::kMcIoTxcntlDphy0D0);
    pads.receive = m_dct.ReadF2(f2::kMcIoRxcntlDphy0D0);
    pads.receive1 = m_dct.ReadF2(f2::kMcIoRxcntl1Dphy0D0);
    return pravik::mc::McVrefPercent(pads, which != 0);
}

std::uint32_t CYarrelMcControl::TxDelayCode(std::uint32_t r)
{
    return pravik::mc::PackStrobeTxDelay(r);
}

bool CYarrelMcControl::ShowTrainingOffsets()
{
    std::array<std::uint32_t, kMostChannels> ids = {};
    const std::uint32_t count = GetChannelMap(ids.data());
    pravik::mc::PrintConsole(pravik::mc::ChannelOffsetTable(
        m_dct, std::span(ids).first(count), [this](std::uint32_t id) { SelectChannel(id >> 1); },
        pravik::mc::PadOffset::kDqRx));
    return true;
}

bool CYarrelMcControl::SetChannelOffsets(std::uint32_t mode, const std::int32_t* values)
{
    if (values == nullptr) {
        return false;
    }
    std::array<std::uint32_t, kMostChannels> ids = {};
    const std::uint32_t count = GetChannelMap(ids.data());
    return pravik::mc::SetChannelOffsets(
        m_dct, mode, std::span(ids).first(count), values,
        [this](std::uint32_t id) { SelectChannel(id >> 1); }, pravik::mc::PadOffset::kDqRx);
}

void CYarrelMcControl::SetChannelOffset(std::uint32_t mode, std::uint32_t channel,
                                        std::int32_t value)
{
    pravik::mc::WriteChannelOffset(m_dct, mode, channel, value, pravik::mc::PadOffset::kDqRx);
}

std::uint32_t CYarrelMcControl::GetChannelMap(std::uint32_t* ids) const
{
    if (IsSet(m_dct.ReadMm(kMcArbRamcfg), kMcArbRamcfgWide)) {
        return 0;
    }
    const std::uint32_t count = std::min(m_dct.ChannelCount(), kMostChannels);
    const std::uint32_t remap = m_dct.ReadMm(kMcSharedChremap);
    for (std::uint32_t k = 0; k < count; ++k) {
        ids[k] = FieldOf(remap, pravik::mc::Nth(kMcSharedChremapSlot0, k));
    }
    return count;
}

void CYarrelMcControl::SelectChannel(std::uint32_t k) const
{
    m_dct.WriteMm(pravik::mc::kMcConfig, ((k & 3) << 4) | ((1u << (k & 7)) & 0xF));
    m_dct.ReadMm(pravik::mc::kMcConfig);
    m_dct.SelectDct(3, k, 1u << (k & 7));
}
