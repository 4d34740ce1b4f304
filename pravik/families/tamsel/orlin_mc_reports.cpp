// The memory controller's console reports: the help text of its options, the AC timing
// parameters and the pad and DRAM settings of channel A.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "pravik/device/controls/clock_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_console_text.h"
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

using namespace pravik::mc::sorlen_regs;

using namespace orlin_mc;
using pravik::mc::kMcCommonHelpLines;
using pravik::mc::Printf;

namespace {

constexpr std::uint32_t kSmcControl = 130;
constexpr std::uint32_t kRefreshSelect = 411;
constexpr std::uint32_t kPmgCommandEmrs = 2691;
constexpr std::uint32_t kPmgCommandEmrsLp = 2721;
constexpr std::uint32_t kModeRegisters45 = 2699;

const char* Sign(bool positive)
{
    return positive ? "+0x" : "-0x";
}

std::string SignedHex(std::uint32_t magnitude, bool positive)
{
    char text[16];
    std::snprintf(text, sizeof text, positive ? "+0x%02x" : "-0x%02x", magnitude);
    return text;
}

// A 4-bit two's-complement code.
int SignedNibble(std::uint32_t code)
{
    return (code & 0x8) != 0 ? static_cast<int>(code) - 16 : static_cast<int>(code);
}

}  // namespace

bool COrlinMcControl::Help(std::uint32_t showInternal)
{
    PrintMcHelpLines(kMcCommonHelpLines);
    PrintMcHelpLines(kMcHelpDelays);
    PrintMcHelpLines(kMcHelpDrivers);
    PrintMcHelpLines(kMcHelpStrengths);
    PrintMcHelpLines(kMcHelpTerminations);
    PrintMcHelpLines(kMcHelpVref);
    PrintMcHelpLines(kMcHelpFrameBuffer);
    if (showInternal != 0) {
        PrintMcHelpLines(kMcHelpInternal);
    }
    pravik::mc::FlushConsole();
    return true;
}

std::int8_t COrlinMcControl::GrayCode4(std::int8_t toGray, std::int8_t value)
{
    if (toGray != 0) {
        return static_cast<std::int8_t>(value ^ (value >> 1));
    }
    for (std::int8_t index = 0; index < 16; ++index) {
        if ((index ^ (index >> 1)) == value) {
            return index;
        }
    }
    return 16;
}

bool COrlinMcControl::DisplayAcParams(std::uint32_t /*option*/)
{
    const MemoryConfiguration& m = m_memory;
    const std::uint32_t s = Bits(m_pDevice->MMRegRead32(kMcTimingSet), 16, 16);
    const std::uint32_t first = s != 0 ? 2600 : 2715;
    const std::uint32_t ras = m_pDevice->MMRegRead32(first);
    const std::uint32_t cas = m_pDevice->MMRegRead32(first + 1);
    const std::uint32_t misc = m_pDevice->MMRegRead32(first + 2);
    const std::uint32_t misc2 = m_pDevice->MMRegRead32(first + 3);
    const bool smcRunning = Bits(m_pDevice->MMRegRead32(kSmcControl), 0, 0) != 0;
    const std::uint32_t select = Bits(m_pDevice->MMRegRead32(kRefreshSelect), 7, 0);
    const std::uint32_t rates = m_pDevice->MMRegRead32(kMcArbRfshRate);
    std::uint32_t refresh = Bits(rates, 31, 24);
    if (smcRunning && select == 0) {
        refresh = Bits(rates, 7, 0);
    } else if (smcRunning && select == 0x11) {
        refresh = Bits(rates, 15, 8);
    }
    const int tRP = static_cast<int>(Bits(misc, 19, 15)) + 1;
    if (CClockControl* clocks = m_pDevice->GetClockControl()) {
        clocks->GetClocks(&m_engineClock, &m_memoryClock, ClockGetFlags{1});
    }
    const int burst = 1 << m.asicBurstCode;
    const int wl = static_cast<int>(m.dramWriteLatency);
    const auto field = [](std::uint32_t value, unsigned high, unsigned low) {
        return static_cast<int>(Bits(value, high, low));
    };
    Printf("Current Memory AC Parameters Setting (%.2fM / %.2fE / S%d):\n", m_memoryClock / 100.0,
           m_engineClock / 100.0, static_cast<int>(s));
    Printf("   CAS Latency      = %d Clock(ASIC) / %d Clock (DRAM)\n",
           static_cast<int>(m.asicCasLatency), static_cast<int>(m.dramCasLatency));
    Printf("   Write Latency    = %d Clock(ASIC) / %d Clock (DRAM)\n",
           static_cast<int>(m.asicWriteLatency), wl);
    Printf("   Burst Length     = %d (ASIC) / %d (DRAM)\n", burst, 1 << m.dramBurstCode);
    pravik::mc::PrintAcTimingLines({ras, cas, misc, burst, wl});
    Printf("   tWR              = %d Clock(ASIC)", field(misc, 5, 0) - burst / 2 - wl - tRP + 1);
    const bool gddr5 = IsType("GDDR5");
    if (gddr5) {
        Printf(" / %d Clock (Memory)\n", static_cast<int>(m.dramWriteRecovery));
    } else {
        Printf("\n");
    }
    const std::uint32_t mr4 = Bits(m_pDevice->MMRegRead32(kModeRegisters45), 15, 0);
    if (gddr5 && Bits(mr4, 9, 9) == 0) {
        Printf("   tCRCRL           = %d Clock(ASIC) / %d Clock (DRAM)\n", field(misc2, 15, 13),
               field(mr4, 8, 7));
    }
    if (gddr5 && Bits(mr4, 10, 10) == 0) {
        Printf("   tCRCWL           = %d Clock(ASIC) / %d Clock (DRAM)\n", field(misc2, 20, 16) + 7,
               field(mr4, 6, 4) + 7);
    }
    pravik::mc::PrintAcRefreshLines({field(misc, 26, 20) + 1,
                                     m_pDevice->MMRegRead32(kMcSeqPmgTiming), misc2, m.bankBits,
                                     refresh, m_engineClock, m_pDevice->MMRegRead32(kMcSeqDram)});
    pravik::mc::FlushConsole();
    return true;
}

std::uint32_t COrlinMcControl::DramTerminationOhms(std::uint32_t flag) const
{
    return pravik::mc::DramTerminationOhms(m_memory.typeName, m_memory.mr1, m_memory.rankBit, flag);
}

void COrlinMcControl::PrintSettingText(std::uint32_t code, std::uint32_t flag, std::uint32_t kind)
{
    if (pravik::mc::PrintSharedSettingCell(code, flag, kind, m_memory.typeName, m_memory.mr1)) {
        return;
    }
    switch (kind) {
    case 2:
        if (code == 0) {
            Printf("OPEN      ");
        } else if (code <= 2) {
            Printf("%03d Ohm   ", static_cast<int>(240 / (code + 1)));
        } else if (code == 3) {
            Printf("240 Ohm   ");
        } else if (code <= 6) {
            Printf("%03d Ohm   ", static_cast<int>(240 / code));
        } else {
            Printf(flag != 0 ? "040 Ohm   " : "060 Ohm   ");
        }
        break;
    case 5: {
        const auto termination = static_cast<int>(DramTerminationOhms(flag));
        if (termination != 0) {
            Printf("%03d Ohm   ", termination);
        } else {
            Printf("ODT OFF   ");
        }
        break;
    }
    default:
        break;
    }
}

bool COrlinMcControl::DisplaySettings()
{
    Printf("Channel A Bit[31:0] MC Setting:\n");
    if (Bits(m_pDevice->MMRegRead32(kSmcControl), 0, 0) != 0) {
        const bool primary = Bits(m_pDevice->MMRegRead32(kMcTimingSet), 16, 16) != 0;
        m_memory.mr1 =
            Bits(m_pDevice->MMRegRead32(primary ? kPmgCommandEmrs : kPmgCommandEmrsLp), 15, 0);
    }
    const bool gddr5 = IsType("GDDR5");
    const bool strobeMode = m_memory.strobeMode != 0;
    const bool offsetsOnly = gddr5 && !strobeMode;
    if (gddr5 && strobeMode) {
        PrintStrobeMode();
    } else if (gddr5) {
        PrintTrainingOffsets();
    }
    Printf(gddr5 ? "  =========+==== DQ ==+= WCK/QS =+== CLK =+== ADDR ==+== CMD =="
                 : "  =========+==== DQ ==+=== QS ==+== CLK =+== ADDR ==+== CMD ==");
    const auto twice = [&](std::uint32_t code, std::uint32_t flag, std::uint32_t kind) {
        PrintSettingText(code, flag, kind);
        if (!offsetsOnly) {
            PrintSettingText(code, flag, kind);
        }
    };
    const std::uint32_t dphy = m_pDevice->MMRegRead32(kMcIoTxcntlDphy0D0);
    const std::uint32_t termination = Bits(dphy, 11, 8);
    Printf("\n  P-TERM   :   ");
    twice(termination, 0, 1);
    Printf("\n  N-TERM   :   ");
    twice(termination, 1, 1);
    const std::uint32_t dataDrive = Bits(dphy, 18, 16);
    const std::uint32_t addressDrive = Bits(m_pDevice->MMRegRead32(kMcIoTxcntlAphyD0), 18, 16);
    for (const std::uint32_t flag : {0u, 1u}) {
        Printf(flag == 0 ? "\n  P-DRIVE  :   " : "\n  N-DRIVE  :   ");
        twice(dataDrive, flag, 2);
        PrintSettingText(addressDrive, flag, 2);
        PrintSettingText(addressDrive, flag, 2);
    }
    PrintDelays(offsetsOnly);
    PrintStrengthsAndVrefs();
    PrintDramSettings(offsetsOnly);
    Printf("\n");
    pravik::mc::FlushConsole();
    return true;
}

void COrlinMcControl::PrintStrobeMode()
{
    const int threshold =
        (static_cast<int>(Bits(m_pDevice->MMRegRead32(kMcSeqMisc7), 19, 16)) + 4) * 25;
    Printf("  STROBE MODE ");
    Printf(m_memory.strobeMode == 2 ? "HIGH (>=%dM) :" : "LOW (<%dM) :", threshold);
    const std::uint32_t v = m_pDevice->MMRegRead32(m_memory.strobeModeRegister);
    Printf(" TX_DELAY=%x.%x.X.%x|%x\n", Bits(v, 4, 2), Bits(v, 10, 10), Bits(v, 19, 16),
           Bits(v, 15, 12));
}

void COrlinMcControl::PrintTrainingOffsets()
{
    constexpr std::uint32_t kWcdrrtWord = 224;
    const auto word1 = [this] { return ReadIoDebug(kMcIoDebugOffsets); };
    const auto word9 = [this] { return ReadIoDebug(kMcIoDebugOddOffsets); };
    Printf("  TRAINING OFFSET:  TX DQ0=");
    std::string s = SignedHex(Bits(word1(), 31, 24), Bits(word1(), 10, 10) != 0);
    Printf("%s DQ1=", s.c_str());
    if (Bits(word1(), 0, 0) != 0) {
        Printf("%s", Sign(Bits(word9(), 10, 10) != 0));
        Printf("%02x DBI=", Bits(word9(), 31, 24));
    } else {
        Printf("%s DBI=", s.c_str());
    }
    const std::uint32_t pads1 = m_pDevice->MMRegRead32(kMcIoPadCntlD1);
    if (Bits(pads1, 0, 0) == 0) {
        Printf("%s", s.c_str());
    } else {
        Printf("%s%02x", Sign(Bits(pads1, 1, 1) != 0), Bits(pads1, 7, 2));
    }
    Printf("\n       WCDRRT=0x%x;  RX DQ0=", Bits(ReadIoDebug(kWcdrrtWord), 2, 0));
    s = SignedHex(Bits(word1(), 23, 16), Bits(word1(), 2, 2) != 0);
    Printf("%s DQ1=", s.c_str());
    if (Bits(word1(), 0, 0) != 0) {
        Printf("%s", Sign(Bits(word9(), 2, 2) != 0));
        Printf("%02x DBI=", Bits(word9(), 23, 16));
    } else {
        Printf("%s DBI=", s.c_str());
    }
    const std::uint32_t pads0 = m_pDevice->MMRegRead32(kMcIoPadCntlD0);
    if (Bits(pads0, 16, 16) == 0) {
        Printf("%s\n", s.c_str());
    } else {
        Printf("%s%02x\n", Sign(Bits(pads0, 17, 17) != 0), Bits(pads0, 23, 18));
    }
}

void COrlinMcControl::PrintDelays(bool offsetsOnly)
{
    constexpr std::uint32_t kReadModeWord = 233;
    const auto low = [this](std::uint32_t word) { return Bits(ReadIoDebug(word), 7, 0); };
    Printf("\n  WRITE DLY:   ");
    if (offsetsOnly) {
        const auto gray = [&](std::uint32_t word) {
            return static_cast<int>(GrayCode4(0, static_cast<std::int8_t>(low(word))));
        };
        Printf("                    0x%02x      0x%02x       0x%02x", gray(299), gray(300),
               gray(303));
        return;
    }
    Printf("0x%02x      ", low(288));
    if (m_memory.strobeMode != 0) {
        Printf("0x%01x    ", low(298));
    } else {
        Printf("0x%01x", low(296));
        if (IsType("DDR3")) {
            Printf("/0x%01x", low(297));
        } else {
            Printf("    ");
        }
    }
    Printf("   0x%02x      0x%02x      0x%02x", low(299), low(300), low(303));
    Printf("\n  READ  DLY:   0x%02x      ", low(256));
    switch (Bits(ReadIoDebug(kReadModeWord), 5, 4)) {
    case 0:
        Printf("0x%01x/0x%01x", Bits(m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0), 23, 20),
               Bits(ReadIoDebug(265), 3, 0));
        break;
    case 1:
        Printf("0x%02x", low(265));
        break;
    default:
        break;
    }
}

void COrlinMcControl::PrintStrengthsAndVrefs()
{
    pravik::mc::PrintStrengthOffsetLines(m_pDevice->MMRegRead32(kMcIoDphyStrCntlD0),
                                         m_pDevice->MMRegRead32(kMcIoAphyStrCntlD0),
                                         Bits(m_pDevice->MMRegRead32(kMcImpCntl), 31, 31) != 0, 0);
    const std::uint32_t receive = m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0);
    Printf("\n  MC VREF  :   ");
    if (Bits(receive, 16, 16) != 0) {
        Printf(Bits(m_pDevice->MMRegRead32(kMcIoTxcntlDphy0D0), 4, 4) != 0 ? "50%%" : "70%%");
        PrintSettingText(Bits(receive, 11, 8), 0, 6);
    } else {
        Printf("MVREFD    ");
    }
    const std::uint32_t reserve = m_pDevice->MMRegRead32(kMcSeqIoReserveD0);
    if (Bits(reserve, 12, 12) != 0 && Bits(reserve, 4, 4) != 0) {
        const std::uint32_t level = Bits(reserve, 1, 0);
        Printf(level == 0 ? "70%%" : (level == 3 ? "50%%" : "60%%"));
        PrintSettingText(Bits(receive, 15, 12), 0, 6);
    } else {
        Printf("MVREFS");
    }
}

void COrlinMcControl::PrintDramSettings(bool offsetsOnly)
{
    const bool gddr5 = IsType("GDDR5");
    const std::uint32_t m2 = m_pDevice->MMRegRead32(kMcSeqReserveM);
    Printf("\n  MEM DRIVE:   ");
    PrintSettingText(0, 0, 4);
    if (offsetsOnly) {
        Printf("(%+d/%+d)", static_cast<int>(Bits(m2, 4, 3)) - 4 * static_cast<int>(Bits(m2, 5, 5)),
               static_cast<int>(Bits(m2, 1, 0)) - 4 * static_cast<int>(Bits(m2, 2, 2)));
    } else {
        if (m_memory.strobeMode != 0) {
            Printf("     ");
        }
        PrintSettingText(0, 0, 4);
    }
    Printf("\n  MEM ODT  :   ");
    PrintSettingText(0, 0, 5);
    if (gddr5) {
        const std::uint32_t k = Bits(m2, 25, 24);
        const std::uint32_t h = Bits(ReadIoDebug(11), 1, 1) + 1;
        if (k == 0) {
            Printf("OFF       ");
        } else if (k == 3) {
            Printf("Unknown   ");
        } else {
            Printf("%03d Ohm   ", static_cast<int>(60 * k / h));
        }
        const std::uint32_t c = Bits(m_memory.mr1, 5, 4);
        if (c == 0) {
            Printf("          CKE#       CKE#");
        } else if (c == 3) {
            Printf("          OFF        OFF");
        } else {
            Printf("          %03d Ohm    %03d Ohm", static_cast<int>(60 * c / h),
                   static_cast<int>(60 * c / h));
        }
        PrintDramVref();
    } else {
        PrintSettingText(0, 0, 5);
    }
}

void COrlinMcControl::PrintDramVref()
{
    Printf("\n  MEM VREFD:   ");
    const std::uint32_t mr67 = m_pDevice->MMRegRead32(kMcSeqMisc4);
    const bool strobeMode = m_memory.strobeMode != 0;
    const std::uint32_t strobe =
        strobeMode ? m_pDevice->MMRegRead32(m_memory.strobeModeRegister) : 0;
    if ((!strobeMode && Bits(mr67, 3, 3) != 0) || (strobeMode && Bits(strobe, 0, 0) == 0)) {
        const bool half = strobeMode ? Bits(strobe, 8, 8) != 0 : Bits(mr67, 23, 23) != 0;
        const std::uint32_t code = strobeMode ? (strobe >> 4) & 0xE : Bits(mr67, 7, 4);
        Printf(half ? "50%%" : "70%%");
        Printf("(%+d)   ", SignedNibble(code));
    } else {
        Printf("VREFD     ");
    }
    Printf("VREFC     VREFC     VREFC");
}
