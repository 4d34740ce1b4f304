// The console tools' settings rows and AC parameters.
#include <cstdio>
#include <cstring>

#include "pravik/families/farvale/fv_mc_console.h"
#include "pravik/families/shared/mc/mc_console_text.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;
using pravik::mc::Printf;

namespace {

// Each text is padded to ten characters so the columns of the settings table line up. Codes 0 to 6
// index the table; from 7 on the side decides, 40 Ohm for N and 60 Ohm otherwise.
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

// The shared printer gets the first try at every kind, and a true result means the cell is done.
// What it declines falls to the switch, which prints drive strengths (2) and the DRAM's
// termination (5). A kind that neither handles prints nothing.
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
        // The cell is built from the memory's mode registers, so code and flag have no effect on
        // this kind.
        pravik::mc::PrintDramOdtCell(m_memory.typeName, m_memory.modeRegister1, m_memory.rankBit,
                                     Read(kMcSeqReserveM));
        break;
    default:
        break;
    }
}

void CFVMcConsole::PrintTerminationCell(std::uint32_t code, std::uint32_t side)
{
    PrintPadSetting(code, side, 1);
}

void CFVMcConsole::PrintDriveCell(std::uint32_t code, std::uint32_t side)
{
    PrintPadSetting(code, side, 2);
}

void CFVMcConsole::PrintReadTrainingCell()
{
    const std::int8_t fixed = m_host.GetFixedRxTraining();
    if (fixed != 0) {
        // The cast through an unsigned byte stops sign extension: a stored -1 prints as 0xff, not
        // 0xffffffff. Zero means no fixed value and takes the other branch.
        Printf("0x%01x/", static_cast<unsigned>(static_cast<std::uint8_t>(fixed)));
    } else {
        Printf("off/");
    }
}

void CFVMcConsole::PrintStrengths()
{
    pravik::mc::PrintStrengthOffsetLines(Read(kMcIoDphyStrCntlD0), Read(kMcIoAphyStrCntlD0),
                                         IsSet(Read(kMcImpCntl), kMcImpCntlCalibrating), 1);
}

void CFVMcConsole::PrintVrefs()
{
    const std::uint32_t rx = Read(kMcIoRxcntlDphy0D0);
    Printf("\n  MC VREF  :   ");
    // With the internal reference off, the external MVREFD pin is named and no offset follows.
    // Otherwise the level, 50 or 70 percent, is printed with its offset.
    if (!IsSet(rx, kMcIoRxcntlDphy0D0InternalVref)) {
        Printf("MVREFD    ");
    } else {
        Printf("%d%%", IsSet(Read(kMcIoTxcntlDphy0D0), kMcIoTxcntlDphy0D0DataVref50) ? 50 : 70);
        PrintPadSetting(FieldOf(rx, kMcIoRxcntlDphy0D0DataOffset), 0, 6);
    }
    const std::uint32_t q = Read(kMcSeqIoReserveD0);
    // Both strobe bits must be set for the internal reference; if either is clear the external
    // MVREFS is shown.
    if (!IsSet(q, kMcSeqIoReserveD0StrobeVref) || !IsSet(q, kMcSeqIoReserveD0StrobeVref2)) {
        Printf("MVREFS");
    } else {
        const std::uint32_t level = FieldOf(q, kMcSeqIoReserveD0StrobeVrefLevel);
        // Level 0 is 70 percent, level 3 is 50, and the levels between are 60. The offset printed
        // after it comes from the receive control read at the top, not from this register.
        Printf("%d%%", level == 0 ? 70 : level == 3 ? 50 : 60);
        PrintPadSetting(FieldOf(rx, kMcIoRxcntlDphy0D0StrobeOffset), 0, 6);
    }
}

bool CFVMcConsole::DisplayAcParams()
{
    const FVMcMemoryFacts& m = m_memory;
    // Bit 5 of the power state picks the normal timing registers, and a clear bit the Lp ones. The
    // four registers of a set are read at consecutive addresses, in the order RAS, CAS, misc,
    // misc2.
    const std::uint32_t first = Bits(m.powerState, 5, 5) != 0 ? kMcSeqRasTiming : kMcSeqRasTimingLp;
    const std::uint32_t ras = Read(first);
    const std::uint32_t cas = Read(first + 1);
    const std::uint32_t misc = Read(first + 2);
    const std::uint32_t misc2 = Read(first + 3);
    const unsigned byte = Bits(m.powerState, 1, 0);
    // The low two bits of the power state choose one of the four refresh bytes, so state 0x22 uses
    // byte 2.
    const std::uint32_t refresh = FieldOf(Read(kMcArbRfshRate), Nth(kMcArbRfshRateByte0, byte));
    // The clocks must be fresh before the heading and the refresh lines use them.
    RefreshClocks();
    const std::uint32_t s = FieldOf(Read(kMcTimingSet), kMcTimingSetPrimary);
    const auto field = [](std::uint32_t value, RegField f) {
        return static_cast<int>(FieldOf(value, f));
    };
    const int burst = 1 << m.seqBurstLengthLog2;
    const int wl = static_cast<int>(m.writeLatency);
    // The register holds the clock count less one. The sum for tWR below needs the full value.
    const int tRP = field(misc, kMcSeqMiscTimingOrlinRp) + 1;
    Printf("Current Memory AC Parameters Setting (%.2fM / %.2fE / S%d):\n", m_memoryClock / 100.0,
           m_engineClock / 100.0, static_cast<int>(s));
    Printf("   CAS Latency      = %d Clock (ASIC) / %d Clock (DRAM)\n",
           static_cast<int>(m.timingCasLatency), static_cast<int>(m.casLatency));
    Printf("   Write Latency    = %d Clock (ASIC) / %d Clock (DRAM)\n",
           static_cast<int>(m.timingWriteLatency), wl);
    Printf("   Burst Length     = %d (ASIC) / %d (DRAM)\n", burst, 1 << m.burstLengthLog2);
    pravik::mc::PrintAcTimingLines({ras, cas, misc, burst, wl});
    // The field spans the write latency, half the burst, the write recovery and the precharge, so
    // the other parts are taken off to leave tWR. With a field of 30, burst 8, write latency 4 and
    // tRP 10 this gives 30 - 4 - 4 - 10 + 1 = 13. The write latency used is the DRAM's, not the
    // controller's.
    Printf("   tWR              = %d Clock (ASIC) / %d Clock (DRAM)\n",
           field(misc, kMcSeqMiscTimingRpWra) - burst / 2 - wl - tRP + 1,
           static_cast<int>(m.writeRecovery));
    if (IsGddr5()) {
        // Stored in steps of 32 clocks less one: a field of 5 prints (5 + 1) * 32 = 192.
        Printf("   t32AW            = %d Clock\n", (field(misc2, kMcSeqMiscTiming2T32aw) + 1) * 32);
    }
    pravik::mc::PrintAcRefreshLines({field(misc, kMcSeqMiscTimingFarvaleRfc) + 1,
                                     Read(kMcSeqPmgTiming), misc2, m.bankBits, refresh,
                                     m_engineClock, Read(kMcSeqDram)});
    pravik::mc::FlushConsole();
    return true;
}
