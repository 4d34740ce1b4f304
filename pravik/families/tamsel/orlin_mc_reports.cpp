// The memory controller's console reports: the help text of its options, the AC timing
// parameters and the pad and DRAM settings of channel A.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "pravik/device/controls/clock_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_ac_parameters.h"
#include "pravik/families/shared/mc/mc_console_text.h"
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

using namespace pravik::mc::sorlen_regs;

using namespace orlin_mc;
using namespace pravik::mc::fields;
using pravik::mc::kMcCommonHelpLines;
using pravik::mc::Printf;

namespace {

// Bit 0 of this register is taken as the sign that the SMC is running; both reports below change
// where they read from when it is set.
constexpr std::uint32_t kSmcControl = 130;
// Its low byte selects which refresh rate is in use, and counts only while the SMC is running.
constexpr std::uint32_t kRefreshSelect = 411;

// Gives only the sign and prefix; the caller prints the digits after it with %02x, which yields
// the same form as SignedHex.
const char* Sign(bool positive)
{
    return positive ? "+0x" : "-0x";
}

// The value is sign and magnitude, not two's complement: magnitude 5 gives "+0x05" or "-0x05".
std::string SignedHex(std::uint32_t magnitude, bool positive)
{
    // The longest text, a sign, 0x, eight digits and the terminator, takes 12 bytes.
    char text[16];
    std::snprintf(text, sizeof text, positive ? "+0x%02x" : "-0x%02x", magnitude);
    return text;
}

// A 4-bit two's-complement code.
int SignedNibble(std::uint32_t code)
{
    // 7 stays 7, 8 becomes -8 and 15 becomes -1. Higher bits are not masked off, so the code must
    // be below 16.
    return (code & 0x8) != 0 ? static_cast<int>(code) - 16 : static_cast<int>(code);
}

}  // namespace

// The order of the calls is the order of the printed text. The internal options appear only when
// showInternal is nonzero.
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

// Converts a 4-bit value to Gray code, or back when toGray is 0. For instance 5 becomes 5 XOR 2 =
// 7, and decoding 7 finds 5 again.
std::int8_t COrlinMcControl::GrayCode4(std::int8_t toGray, std::int8_t value)
{
    if (toGray != 0) {
        return static_cast<std::int8_t>(value ^ (value >> 1));
    }
    // Decoding tries all sixteen values; their Gray codes differ, so at most one matches.
    for (std::int8_t index = 0; index < 16; ++index) {
        if ((index ^ (index >> 1)) == value) {
            return index;
        }
    }
    // 16 lies outside the 4-bit range and marks an input that is no 4-bit Gray code, such as 0x1F.
    return 16;
}

// Prints the timings of the register set in force, as the controller counts them and, where known,
// as the DRAM does. It also refreshes the stored engine and memory clocks.
bool COrlinMcControl::DisplayAcParams(std::uint32_t /*option*/)
{
    const MemoryConfiguration& m = m_memory;
    const std::uint32_t s = ReadField(kMcTimingSetPrimary);
    // The active set has to be known first, as normal and low-power timings live in different
    // registers. Both lists are in the order RAS, CAS, misc, misc2.
    const std::uint32_t* timings =
        (s != 0 ? pravik::mc::kNormalAcTimings : pravik::mc::kLowPowerAcTimings).timings;
    const std::uint32_t ras = m_pDevice->MMRegRead32(timings[0]);
    const std::uint32_t cas = m_pDevice->MMRegRead32(timings[1]);
    const std::uint32_t misc = m_pDevice->MMRegRead32(timings[2]);
    const std::uint32_t misc2 = m_pDevice->MMRegRead32(timings[3]);
    const bool smcRunning = Bits(m_pDevice->MMRegRead32(kSmcControl), 0, 0) != 0;
    const std::uint32_t select = Bits(m_pDevice->MMRegRead32(kRefreshSelect), 7, 0);
    const std::uint32_t rates = m_pDevice->MMRegRead32(kMcArbRfshRate);
    // Byte 3 holds unless the SMC is running with select 0 (byte 0) or 0x11 (byte 1); a running
    // SMC with select 0x22 therefore still reports byte 3.
    std::uint32_t refresh = FieldOf(rates, kMcArbRfshRateByte3);
    if (smcRunning && select == 0) {
        refresh = FieldOf(rates, kMcArbRfshRateByte0);
    } else if (smcRunning && select == 0x11) {
        refresh = FieldOf(rates, kMcArbRfshRateByte1);
    }
    // The field holds the count less one, so 11 means 12 clocks. The tWR line below needs the full
    // count.
    const int tRP = static_cast<int>(FieldOf(misc, kMcSeqMiscTimingOrlinRp)) + 1;
    // Without a clock control the report goes on with the clock values already stored in the
    // object.
    if (CClockControl* clocks = m_pDevice->GetClockControl()) {
        clocks->GetClocks(&m_engineClock, &m_memoryClock, ClockGetFlags{1});
    }
    // Burst lengths are stored as powers of two: code 3 means 8.
    const int burst = 1 << m.asicBurstCode;
    const int wl = static_cast<int>(m.dramWriteLatency);
    const auto field = [](std::uint32_t value, RegField part) {
        return static_cast<int>(FieldOf(value, part));
    };
    // A stored clock of 125000 is printed as 1250.00.
    Printf("Current Memory AC Parameters Setting (%.2fM / %.2fE / S%d):\n", m_memoryClock / 100.0,
           m_engineClock / 100.0, static_cast<int>(s));
    Printf("   CAS Latency      = %d Clock(ASIC) / %d Clock (DRAM)\n",
           static_cast<int>(m.asicCasLatency), static_cast<int>(m.dramCasLatency));
    Printf("   Write Latency    = %d Clock(ASIC) / %d Clock (DRAM)\n",
           static_cast<int>(m.asicWriteLatency), wl);
    Printf("   Burst Length     = %d (ASIC) / %d (DRAM)\n", burst, 1 << m.dramBurstCode);
    pravik::mc::PrintAcTimingLines({ras, cas, misc, burst, wl});
    // The register holds a combined count, from which half the burst, the write latency and tRP
    // are taken off. With 40 in the field, burst 8, write latency 6 and tRP 12, the result is 40 -
    // 4 - 6 - 12 + 1 = 19.
    Printf("   tWR              = %d Clock(ASIC)",
           field(misc, kMcSeqMiscTimingRpWra) - burst / 2 - wl - tRP + 1);
    const bool gddr5 = IsType("GDDR5");
    if (gddr5) {
        Printf(" / %d Clock (Memory)\n", static_cast<int>(m.dramWriteRecovery));
    } else {
        Printf("\n");
    }
    const std::uint32_t mr4 = ReadField(kMcSeqMisc3Mr4);
    // A set bit 9 in mode register 4 suppresses the line, as bit 10 does for the write latency
    // below.
    if (gddr5 && Bits(mr4, 9, 9) == 0) {
        Printf("   tCRCRL           = %d Clock(ASIC) / %d Clock (DRAM)\n",
               field(misc2, kMcSeqMiscTiming2Crcrl), static_cast<int>(Bits(mr4, 8, 7)));
    }
    if (gddr5 && Bits(mr4, 10, 10) == 0) {
        // Both sides store the latency less 7, so a DRAM code of 3 prints 10.
        Printf("   tCRCWL           = %d Clock(ASIC) / %d Clock (DRAM)\n",
               field(misc2, kMcSeqMiscTiming2Twedc) + 7, static_cast<int>(Bits(mr4, 6, 4)) + 7);
    }
    pravik::mc::PrintAcRefreshLines({field(misc, kMcSeqMiscTimingRfc) + 1,
                                     m_pDevice->MMRegRead32(kMcSeqPmgTiming), misc2, m.bankBits,
                                     refresh, m_engineClock, m_pDevice->MMRegRead32(kMcSeqDram)});
    pravik::mc::FlushConsole();
    return true;
}

std::uint32_t COrlinMcControl::DramTerminationOhms(std::uint32_t flag) const
{
    return pravik::mc::DramTerminationOhms(m_memory.typeName, m_memory.mr1, m_memory.rankBit, flag);
}

// Prints one table cell. The shared printer gets the first try and returns true when it has dealt
// with the cell; only the kinds left over reach the switch. Cells here are padded to ten
// characters to keep the columns aligned.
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
            // The divisor changes with the code: 1 gives 120 and 2 gives 80, code 3 is 240, and 4,
            // 5 and 6 below give 60, 48 and 40.
            Printf("%03d Ohm   ", static_cast<int>(240 / (code + 1)));
        } else if (code == 3) {
            Printf("240 Ohm   ");
        } else if (code <= 6) {
            Printf("%03d Ohm   ", static_cast<int>(240 / code));
        } else {
            // Codes from 7 up depend on the flag: 40 ohms for the N row, 60 for the P row.
            Printf(flag != 0 ? "040 Ohm   " : "060 Ohm   ");
        }
        break;
    case 5: {
        // This kind ignores the code and works from the stored mode register 1, which is why
        // callers pass 0.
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

// Prints the whole settings table of channel A. Each helper continues the current line and starts
// its own rows with a newline, so their order matters.
bool COrlinMcControl::DisplaySettings()
{
    Printf("Channel A Bit[31:0] MC Setting:\n");
    if (Bits(m_pDevice->MMRegRead32(kSmcControl), 0, 0) != 0) {
        const bool primary = ReadField(kMcTimingSetPrimary) != 0;
        // With the SMC running, the stored copy of mode register 1 is replaced from the active
        // timing set. This must come before the cells are printed, since the termination rows use
        // the copy.
        m_memory.mr1 =
            ReadField(primary ? kMcPmgCmdEmrsMr1
                              : pravik::mc::SameFieldOf(kMcSeqPmgCmdEmrsLp, kMcPmgCmdEmrsMr1));
    }
    const bool gddr5 = IsType("GDDR5");
    const bool strobeMode = m_memory.strobeMode != 0;
    // GDDR5 without strobe mode shows its strobe settings as training offsets, so the rows below
    // print one data cell instead of two.
    const bool offsetsOnly = gddr5 && !strobeMode;
    if (gddr5 && strobeMode) {
        PrintStrobeMode();
    } else if (gddr5) {
        PrintTrainingOffsets();
    }
    Printf(gddr5 ? "  =========+==== DQ ==+= WCK/QS =+== CLK =+== ADDR ==+== CMD =="
                 : "  =========+==== DQ ==+=== QS ==+== CLK =+== ADDR ==+== CMD ==");
    // Prints the data cell and, unless only offsets are shown, repeats it for the strobe column.
    const auto twice = [&](std::uint32_t code, std::uint32_t flag, std::uint32_t kind) {
        PrintSettingText(code, flag, kind);
        if (!offsetsOnly) {
            PrintSettingText(code, flag, kind);
        }
    };
    const std::uint32_t dphy = m_pDevice->MMRegRead32(kMcIoTxcntlDphy0D0);
    const std::uint32_t termination = FieldOf(dphy, kMcIoTxcntlDphy0D0Termination);
    Printf("\n  P-TERM   :   ");
    twice(termination, 0, 1);
    Printf("\n  N-TERM   :   ");
    twice(termination, 1, 1);
    const std::uint32_t dataDrive = FieldOf(dphy, kMcIoTxcntlDphy0D0Drive);
    const std::uint32_t addressDrive = ReadField(kMcIoTxcntlAphyD0Drive);
    // Flag 0 selects the P row and flag 1 the N row, both from the same drive codes.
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

// Describes strobe mode; DisplaySettings calls it only when that mode is on.
void COrlinMcControl::PrintStrobeMode()
{
    // A field value of 8 gives a threshold of (8 + 4) * 25 = 300.
    const int threshold = (static_cast<int>(ReadField(kMcSeqMisc7StrobeThreshold)) + 4) * 25;
    Printf("  STROBE MODE ");
    Printf(m_memory.strobeMode == 2 ? "HIGH (>=%dM) :" : "LOW (<%dM) :", threshold);
    // Whichever register is in use for the current mode is decoded with the MISC5 fields, so it
    // must share that layout.
    const std::uint32_t v = m_pDevice->MMRegRead32(m_memory.strobeModeRegister);
    Printf(" TX_DELAY=%x.%x.X.%x|%x\n", FieldOf(v, kMcSeqMisc5TxDelay),
           FieldOf(v, kMcSeqMisc5TxDelayBit10), FieldOf(v, kMcSeqMisc5TxEdcPhase),
           FieldOf(v, kMcSeqMisc5TxDataPhase));
}

// Prints the transmit and then the receive offsets, for DQ0, DQ1 and DBI. Where DQ1 or DBI has no
// value of its own, the DQ0 text is repeated.
void COrlinMcControl::PrintTrainingOffsets()
{
    // The odd channel's word lays out its offsets as the even one's.
    const auto even = [this](RegField field) { return ReadIoDebugField(field); };
    const auto odd = [this](RegField field) {
        return ReadIoDebugField(pravik::mc::SameFieldOf(kMcIoDebugOddOffsets, field));
    };
    Printf("  TRAINING OFFSET:  TX DQ0=");
    std::string s = SignedHex(even(kMcIoDebugOffsetsTx), even(kMcIoDebugOffsetsTxSign) != 0);
    Printf("%s DQ1=", s.c_str());
    // This one flag decides for both directions whether DQ1 has its own offset in the odd word.
    if (even(kMcIoDebugOffsetsOwn) != 0) {
        Printf("%s", Sign(odd(kMcIoDebugOffsetsTxSign) != 0));
        Printf("%02x DBI=", odd(kMcIoDebugOffsetsTx));
    } else {
        Printf("%s DBI=", s.c_str());
    }
    // The transmit DBI offset is in the D1 pad register; the receive one, further down, is in D0.
    const std::uint32_t pads1 = m_pDevice->MMRegRead32(kMcIoPadCntlD1);
    if (!IsSet(pads1, kMcIoPadCntlD1EvenTxDbiValid)) {
        Printf("%s", s.c_str());
    } else {
        Printf("%s%02x", Sign(IsSet(pads1, kMcIoPadCntlD1EvenTxDbiSign)),
               FieldOf(pads1, kMcIoPadCntlD1EvenTxDbi));
    }
    Printf("\n       WCDRRT=0x%x;  RX DQ0=", ReadIoDebugField(kMcIoDebugDqb0lOfscalD0Wcdrrt));
    // The text is reused, so it has to be replaced before the receive fallbacks print it.
    s = SignedHex(even(kMcIoDebugOffsetsRx), even(kMcIoDebugOffsetsRxSign) != 0);
    Printf("%s DQ1=", s.c_str());
    if (even(kMcIoDebugOffsetsOwn) != 0) {
        Printf("%s", Sign(odd(kMcIoDebugOffsetsRxSign) != 0));
        Printf("%02x DBI=", odd(kMcIoDebugOffsetsRx));
    } else {
        Printf("%s DBI=", s.c_str());
    }
    const std::uint32_t pads0 = m_pDevice->MMRegRead32(kMcIoPadCntlD0);
    if (!IsSet(pads0, kMcIoPadCntlRxDbiValid)) {
        Printf("%s\n", s.c_str());
    } else {
        Printf("%s%02x\n", Sign(IsSet(pads0, kMcIoPadCntlRxDbiSign)),
               FieldOf(pads0, kMcIoPadCntlRxDbi));
    }
}

// Prints the delay rows. With offsets only, there is a single write row of decoded Gray values and
// no read row; otherwise the register values are printed undecoded.
void COrlinMcControl::PrintDelays(bool offsetsOnly)
{
    const auto low = [this](RegField byte0) { return ReadIoDebugField(byte0); };
    Printf("\n  WRITE DLY:   ");
    if (offsetsOnly) {
        const auto gray = [&](RegField byte0) {
            // A byte that isn't a 4-bit Gray code shows up as 0x10.
            return static_cast<int>(GrayCode4(0, static_cast<std::int8_t>(low(byte0))));
        };
        Printf("                    0x%02x      0x%02x       0x%02x",
               gray(kMcIoDebugCkTxphaseD0Byte0), gray(kMcIoDebugAddrlTxphaseD0Byte0),
               gray(kMcIoDebugCmdTxphaseD0Byte0));
        return;
    }
    Printf("0x%02x      ", low(kMcIoDebugDqTxphaseD0Byte0));
    if (m_memory.strobeMode != 0) {
        Printf("0x%01x    ", low(kMcIoDebugWckTxphaseD0Byte0));
    } else {
        Printf("0x%01x", low(kMcIoDebugDbiTxphaseD0Byte0));
        if (IsType("DDR3")) {
            Printf("/0x%01x", low(kMcIoDebugEdcTxphaseD0Byte0));
        } else {
            // Four blanks stand in for the "/0xN" that DDR3 prints, so that the later columns line
            // up.
            Printf("    ");
        }
    }
    Printf("   0x%02x      0x%02x      0x%02x", low(kMcIoDebugCkTxphaseD0Byte0),
           low(kMcIoDebugAddrlTxphaseD0Byte0), low(kMcIoDebugCmdTxphaseD0Byte0));
    Printf("\n  READ  DLY:   0x%02x      ", low(kMcIoDebugDqRxphaseD0Byte0));
    // Mode 0 prints two phases, mode 1 a single one, and any other mode leaves the cell empty.
    switch (ReadIoDebugField(kMcIoDebugEdcOfscalD0Mode)) {
    case 0:
        Printf("0x%01x/0x%01x", ReadField(kMcIoRxcntlDphy0D0EdcPhase),
               ReadIoDebugField(kMcIoDebugEdcRxphaseD0Low));
        break;
    case 1:
        Printf("0x%02x", low(kMcIoDebugEdcRxphaseD0Byte0));
        break;
    default:
        break;
    }
}

void COrlinMcControl::PrintStrengthsAndVrefs()
{
    pravik::mc::PrintStrengthOffsetLines(m_pDevice->MMRegRead32(kMcIoDphyStrCntlD0),
                                         m_pDevice->MMRegRead32(kMcIoAphyStrCntlD0),
                                         ReadField(kMcImpCntlCalibrating) != 0, 0);
    const std::uint32_t receive = m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0);
    Printf("\n  MC VREF  :   ");
    // With the internal reference, its level and offset are shown; otherwise only the name of the
    // external input.
    if (IsSet(receive, kMcIoRxcntlDphy0D0InternalVref)) {
        Printf(ReadField(kMcIoTxcntlDphy0D0DataVref50) != 0 ? "50%%" : "70%%");
        PrintSettingText(FieldOf(receive, kMcIoRxcntlDphy0D0DataOffset), 0, 6);
    } else {
        Printf("MVREFD    ");
    }
    const std::uint32_t reserve = m_pDevice->MMRegRead32(kMcSeqIoReserveD0);
    // The strobe reference counts as internal only when both bits are set.
    if (IsSet(reserve, kMcSeqIoReserveD0StrobeVref2) &&
        IsSet(reserve, kMcSeqIoReserveD0StrobeVref)) {
        const std::uint32_t level = FieldOf(reserve, kMcSeqIoReserveD0StrobeVrefLevel);
        // Levels 1 and 2 both print 60%.
        Printf(level == 0 ? "70%%" : (level == 3 ? "50%%" : "60%%"));
        PrintSettingText(FieldOf(receive, kMcIoRxcntlDphy0D0StrobeOffset), 0, 6);
    } else {
        Printf("MVREFS");
    }
}

void COrlinMcControl::PrintDramSettings(bool offsetsOnly)
{
    const bool gddr5 = IsType("GDDR5");
    const std::uint32_t modeRegisters = m_pDevice->MMRegRead32(kMcSeqReserveM);
    const std::uint32_t mr2 = FieldOf(modeRegisters, kMcSeqReserveMMr2);
    Printf("\n  MEM DRIVE:   ");
    PrintSettingText(0, 0, 4);
    if (offsetsOnly) {
        // The two 3-bit signed drive offsets of mode register 2.
        Printf("(%+d/%+d)",
               static_cast<int>(Bits(mr2, 4, 3)) - 4 * static_cast<int>(Bits(mr2, 5, 5)),
               static_cast<int>(Bits(mr2, 1, 0)) - 4 * static_cast<int>(Bits(mr2, 2, 2)));
    } else {
        if (m_memory.strobeMode != 0) {
            Printf("     ");
        }
        PrintSettingText(0, 0, 4);
    }
    Printf("\n  MEM ODT  :   ");
    PrintSettingText(0, 0, 5);
    if (gddr5) {
        // The termination code of mode register 3.
        const std::uint32_t k = Bits(FieldOf(modeRegisters, kMcSeqReserveMMr3), 9, 8);
        // A field value of 1 makes the divisor 2 and so halves the resistances printed below.
        const std::uint32_t h = ReadIoDebugField(kMcIoDebugDeviceWidthX16) + 1;
        if (k == 0) {
            Printf("OFF       ");
        } else if (k == 3) {
            Printf("Unknown   ");
        } else {
            // Code 1 gives 60 ohms and code 2 gives 120, or 30 and 60 with divisor 2.
            Printf("%03d Ohm   ", static_cast<int>(60 * k / h));
        }
        // The address and command termination comes from the copy of mode register 1 that
        // DisplaySettings may just have refreshed.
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

// Prints the data reference level of GDDR5 memory, taken from the strobe mode register in strobe
// mode and from MISC4 otherwise.
void COrlinMcControl::PrintDramVref()
{
    Printf("\n  MEM VREFD:   ");
    const std::uint32_t mr67 = m_pDevice->MMRegRead32(kMcSeqMisc4);
    const bool strobeMode = m_memory.strobeMode != 0;
    // The strobe register is read only in strobe mode; the 0 used otherwise is never examined.
    const std::uint32_t strobe =
        strobeMode ? m_pDevice->MMRegRead32(m_memory.strobeModeRegister) : 0;
    // The two flags have opposite senses: the MISC4 bit must be set for a level to be shown, the
    // strobe register's bit must be clear.
    if ((!strobeMode && IsSet(mr67, kMcSeqMisc4VrefdGiven)) ||
        (strobeMode && !IsSet(strobe, kMcSeqMisc5VrefdOff))) {
        const bool half =
            strobeMode ? IsSet(strobe, kMcSeqMisc5Vrefd50) : IsSet(mr67, kMcSeqMisc4Vrefd50);
        // The strobe mode code is doubled to fit the 4-bit scale: 5 becomes 10, which SignedNibble
        // turns into -6.
        const std::uint32_t code = strobeMode ? FieldOf(strobe, kMcSeqMisc5VrefdCode) << 1
                                              : FieldOf(mr67, kMcSeqMisc4VrefdLow);
        Printf(half ? "50%%" : "70%%");
        Printf("(%+d)   ", SignedNibble(code));
    } else {
        Printf("VREFD     ");
    }
    Printf("VREFC     VREFC     VREFC");
}
