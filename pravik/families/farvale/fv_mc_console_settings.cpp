// The console tools' settings rows and AC parameters.
#include <cstdio>
#include <cstring>

#include "pravik/families/farvale/fv_mc_console.h"
#include "pravik/families/shared/mc/mc_console_text.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::Printf;

namespace {

constexpr std::uint32_t kTxFramingEdcD0 = 0xA5E;
constexpr std::uint32_t kRasTimingLp = 0xA9B;
constexpr std::uint32_t kSecondDeviceWord = 0x0B;
constexpr std::uint32_t kMicrocodeWord = 0x9F;

// The YCLK edge of an IO-debug word's low nibble: (nibble - 9) / 6, unsigned.
std::uint32_t Edge(std::uint32_t word)
{
    return (Bits(word, 3, 0) - 9u) / 6u;
}

const char* DriveText(std::uint32_t code, bool nSide)
{
    static constexpr const char* kCodes[] = {"OPEN      ", "120 Ohm   ", "080 Ohm   ", "240 Ohm   ",
                                             "060 Ohm   ", "050 Ohm   ", "040 Ohm   "};
    if (code < 7) {
        return kCodes[code];
    }
    return nSide ? "040 Ohm   " : "060 Ohm   ";
}

}  // namespace

std::int8_t CFVMcConsole::ConvertGrayCode(bool toGray, std::uint8_t value)
{
    return pravik::mc::ConvertGrayCode(toGray, value);
}

void CFVMcConsole::PrintPadSetting(std::uint32_t code, std::uint32_t flag, std::uint32_t kind)
{
    if (pravik::mc::PrintSharedSettingCell(code, flag, kind, m_memory.typeName,
                                           m_memory.modeRegister1)) {
        return;
    }
    switch (kind) {
    case 2:
        Printf("%s", DriveText(code, flag != 0));
        break;
    case 5:
        pravik::mc::PrintDramOdtCell(m_memory.typeName, m_memory.modeRegister1, m_memory.rankBit,
                                     Read(kMcSeqReserveM));
        break;
    default:
        break;
    }
}

// The strobe mode's line, from the microcode's VREF register unless its revision is 0.
void CFVMcConsole::PrintGddr5HeadLine()
{
    if (!StrobeMode()) {
        return;
    }
    const std::uint32_t word = m_host.ToolReadIoDebug(kMicrocodeWord);
    const std::uint32_t revision =
        Bits(word, 15, 8) * 100 + Bits(word, 7, 4) * 10 + Bits(word, 3, 0);
    const std::uint32_t x = revision != 0 ? m_memory.vrefMiscRegister : Read(kMcSeqReserve0S);
    pravik::mc::PrintStrobeModeLine(Read(kMcSeqMisc7), m_memory.vrefMiscSelect == 2, x);
}

void CFVMcConsole::PrintPads()
{
    const std::uint32_t tx = Read(kMcIoTxcntlDphy0D0);
    const std::uint32_t c = Bits(tx, 11, 8);
    const bool twoCells = !(IsGddr5() && !StrobeMode());
    for (const std::uint32_t flag : {0u, 1u}) {
        Printf(flag == 0 ? "\n  P-TERM   :   " : "\n  N-TERM   :   ");
        PrintPadSetting(c, flag, 1);
        if (twoCells) {
            PrintPadSetting(c, flag, 1);
        }
    }
    const std::uint32_t d = Bits(tx, 18, 16);
    const std::uint32_t a = Bits(Read(kMcIoTxcntlAphyD0), 18, 16);
    for (const std::uint32_t flag : {0u, 1u}) {
        Printf(flag == 0 ? "\n  P-DRIVE  :   " : "\n  N-DRIVE  :   ");
        for (const std::uint32_t code : {d, d, a, a}) {
            PrintPadSetting(code, flag, 2);
        }
    }
}

void CFVMcConsole::PrintYclkEdges()
{
    const std::uint32_t w = Read(kMcSeqWrCtlD0);
    const std::uint32_t edc = Read(kTxFramingEdcD0);
    const std::uint32_t b = IsType("GDDR3") ? 4 - 4 * Bits(w, 8, 8) : 2;
    Printf("\n  YCLK Edge:   ");
    Printf("%02d+%02d     ", static_cast<int>(Edge(m_host.ToolReadIoDebug(0xC0))),
           static_cast<int>(
               2 * (Bits(w, 3, 0) + (Bits(Read(kMcSeqTxframingByte0D0), 3, 0) + 1) / 2) + 2));
    Printf("%02d+%02d     ", static_cast<int>(Edge(m_host.ToolReadIoDebug(0xC8))),
           static_cast<int>(b + 2 * (4 * Bits(edc, 3, 3) + Bits(w, 7, 4) + Bits(edc, 1, 0)) + 2));
    Printf("%02d        ", static_cast<int>(Edge(m_host.ToolReadIoDebug(0xCB))));
    Printf("%02d        ", static_cast<int>(Edge(m_host.ToolReadIoDebug(0xCC))));
    Printf("%02d   (1/4 HCLK)", static_cast<int>(Edge(m_host.ToolReadIoDebug(0xCF))));
}

void CFVMcConsole::PrintDelays()
{
    pravik::mc::PrintWriteDelayLine(m_host, m_memory.typeName, StrobeMode());
    if (IsGddr5() && !StrobeMode()) {
        return;
    }
    const auto low = [this](std::uint32_t index) {
        return Bits(m_host.ToolReadIoDebug(index), 7, 0);
    };
    Printf("\n  READ  DLY:   0x%02x      ", low(0x100));
    if (m_host.GetFixedRxTraining() != 0) {
        Printf("0x%01x/",
               static_cast<unsigned>(static_cast<std::uint8_t>(m_host.GetFixedRxTraining())));
    } else {
        Printf("off/");
    }
    Printf("0x%02x", low(0x109));
}

void CFVMcConsole::PrintStrengths()
{
    pravik::mc::PrintStrengthOffsetLines(Read(kMcIoDphyStrCntlD0), Read(kMcIoAphyStrCntlD0),
                                         Bits(Read(kMcImpCntl), 31, 31) != 0, 1);
}

void CFVMcConsole::PrintVrefs()
{
    const std::uint32_t rx = Read(kMcIoRxcntlDphy0D0);
    Printf("\n  MC VREF  :   ");
    if (Bits(rx, 16, 16) == 0) {
        Printf("MVREFD    ");
    } else {
        Printf("%d%%", Bits(Read(kMcIoTxcntlDphy0D0), 4, 4) != 0 ? 50 : 70);
        PrintPadSetting(Bits(rx, 11, 8), 0, 6);
    }
    const std::uint32_t q = Read(kMcSeqIoReserveD0);
    if (Bits(q, 4, 4) == 0 || Bits(q, 12, 12) == 0) {
        Printf("MVREFS");
    } else {
        const std::uint32_t level = Bits(q, 1, 0);
        Printf("%d%%", level == 0 ? 70 : level == 3 ? 50 : 60);
        PrintPadSetting(Bits(rx, 15, 12), 0, 6);
    }
}

void CFVMcConsole::PrintDramPads()
{
    pravik::mc::PrintDramPadLines(m_memory.typeName, m_memory.modeRegister1, m_memory.rankBit,
                                  Read(kMcSeqReserveM), m_host.ToolReadIoDebug(kSecondDeviceWord));
}

void CFVMcConsole::PrintDramVref()
{
    pravik::mc::PrintDramVrefLine(StrobeMode(), m_memory.vrefMiscRegister, Read(kMcSeqMisc4));
}

bool CFVMcConsole::DisplayAcParams()
{
    const FVMcMemoryFacts& m = m_memory;
    const std::uint32_t first = Bits(m.powerState, 5, 5) != 0 ? kMcSeqRasTiming : kRasTimingLp;
    const std::uint32_t ras = Read(first);
    const std::uint32_t cas = Read(first + 1);
    const std::uint32_t misc = Read(first + 2);
    const std::uint32_t misc2 = Read(first + 3);
    const unsigned byte = Bits(m.powerState, 1, 0);
    const std::uint32_t refresh = Bits(Read(kMcArbRfshRate), 8 * byte + 7, 8 * byte);
    RefreshClocks();
    const std::uint32_t s = Bits(Read(kMcTimingSet), 16, 16);
    const auto field = [](std::uint32_t value, unsigned high, unsigned low) {
        return static_cast<int>(Bits(value, high, low));
    };
    const int burst = 1 << m.seqBurstLengthLog2;
    const int wl = static_cast<int>(m.writeLatency);
    const int tRP = field(misc, 19, 15) + 1;
    Printf("Current Memory AC Parameters Setting (%.2fM / %.2fE / S%d):\n", m_memoryClock / 100.0,
           m_engineClock / 100.0, static_cast<int>(s));
    Printf("   CAS Latency      = %d Clock (ASIC) / %d Clock (DRAM)\n",
           static_cast<int>(m.timingCasLatency), static_cast<int>(m.casLatency));
    Printf("   Write Latency    = %d Clock (ASIC) / %d Clock (DRAM)\n",
           static_cast<int>(m.timingWriteLatency), wl);
    Printf("   Burst Length     = %d (ASIC) / %d (DRAM)\n", burst, 1 << m.burstLengthLog2);
    pravik::mc::PrintAcTimingLines({ras, cas, misc, burst, wl});
    Printf("   tWR              = %d Clock (ASIC) / %d Clock (DRAM)\n",
           field(misc, 5, 0) - burst / 2 - wl - tRP + 1, static_cast<int>(m.writeRecovery));
    if (IsGddr5()) {
        Printf("   t32AW            = %d Clock\n", (field(misc2, 24, 21) + 1) * 32);
    }
    pravik::mc::PrintAcRefreshLines({field(misc, 28, 20) + 1, Read(kMcSeqPmgTiming), misc2,
                                     m.bankBits, refresh, m_engineClock, Read(kMcSeqDram)});
    pravik::mc::FlushConsole();
    return true;
}
