// The Jostra memory controller's print-outs on standard output: the help text, the pad settings
// table and the memory AC timing parameters.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/sorlen/sorlen_mc_control.h"

using namespace sorlen_mc;

namespace {

// The driver options after the shared head and delays.
const char* const kDriverHelp[] = {
    "  -mcdrv=<p>        Set driver impedance for all but clock",
    "  -mcdrvcmd=<p>     Set driver impedance for command, address and clock",
    "  -mcdrvdq=<p>      Set driver impedance for data and strobe",
};

constexpr char kOpen[] = "OPEN      ";

void PrintOhm(std::uint32_t ohm)
{
    std::printf("%03d Ohm   ", static_cast<int>(ohm));
}

void PrintTerminationCell(std::uint32_t code, bool pSide)
{
    // {P side, N side} in ohms, 0 for open, of codes 7 to 15.
    static constexpr std::uint32_t kUpper[][2] = {{0, 240},   {80, 240},  {0, 50},
                                                  {120, 120}, {80, 80},   {120, 80},
                                                  {240, 80},  {240, 240}, {0, 240}};
    std::uint32_t ohm = 0;
    if (code >= 1 && code <= 6) {
        ohm = pSide ? 240 / code : 0;
    } else if (code >= 7) {
        ohm = kUpper[code - 7][pSide ? 0 : 1];
    }
    if (ohm == 0) {
        std::printf("%s", kOpen);
    } else {
        PrintOhm(ohm);
    }
}

void PrintDriveCell(std::uint32_t code, bool pSide)
{
    if (code == 0) {
        std::printf("%s", kOpen);
    } else if (code == 7) {
        PrintOhm(pSide ? 60 : 40);
    } else {
        PrintOhm(code == 3 ? 240 : 240 / (code <= 2 ? code + 1 : code));
    }
}

void PrintModeCell(std::uint32_t flags)
{
    std::printf("%s", (flags & 5) == 5 ? "(A)   " : ((flags & 2) != 0 ? "(M)   " : "(m)   "));
}

void PrintVrefCell(std::uint32_t v)
{
    if (v > 7) {
        std::printf("-%02dmV  ", static_cast<int>((v * 5 - 35) * 2));
    } else {
        std::printf("+%02dmV  ", static_cast<int>((7 - v) * 10));
    }
}

// The memory's own drive and ODT in ohms, from its extended mode register e and the rank bit.
struct MemoryPads {
    std::uint32_t drive;
    std::uint32_t odt;
};

MemoryPads DecodeMemoryPads(const char* type, std::uint32_t e, std::uint32_t r)
{
    const auto is = [type](const char* name) { return std::strcmp(type, name) == 0; };
    if (is("DDR1")) {
        const std::uint32_t bits = e & 0x42;
        return {bits == 0x42 ? 60u : (bits == 0x02 ? 40u : 30u), 0};
    }
    if (is("DDR2")) {
        static constexpr std::uint32_t kOdt[] = {0, 75, 150, 50};
        return {Bits(e, 1, 1) != 0 ? 30u : 18u, kOdt[Bits(e, 2, 2) | (Bits(e, 6, 6) << 1)] >> r};
    }
    if (is("DDR3")) {
        static constexpr std::uint32_t kOdt[] = {0, 60, 120, 40, 20, 30, 0, 0};
        return {34, kOdt[Bits(e, 9, 9) * 4 + Bits(e, 6, 6) * 2 + Bits(e, 2, 2)] >> r};
    }
    if (is("GDDR3") || is("GDDR4")) {
        const std::uint32_t t = Bits(e, 3, 2);
        return {(e & 3) == 0 ? 40 : (e & 3) * 10 + 20, t >= 2 ? (15u << t) >> r : 0};
    }
    if (is("GDDR5")) {
        return {(e & 3) * 4 + 36, Bits(e, 3, 2) * 60};
    }
    return {0, 0};
}

void PrintVrefdStep(const char* prefix, std::uint32_t v)
{
    if (v < 8) {
        std::printf("%s+%.1fmV", prefix, static_cast<double>(static_cast<float>(v) * 9.37f));
    } else {
        std::printf("%s-%.1fmV", prefix, static_cast<double>(static_cast<float>(16 - v) * 9.37f));
    }
}

}  // namespace

void CSorlenMcControl::PrintHelpWith(std::span<const char* const> delays)
{
    PrintMcHelpLines(pravik::mc::kMcCommonHelpLines);
    PrintMcHelpLines(kMcHelpDelays);
    PrintMcHelpLines(delays);
    PrintMcHelpLines(kDriverHelp);
    PrintMcHelpLines(kMcHelpStrengths);
    PrintMcHelpLines(kMcHelpVref);
}

bool CSorlenMcControl::Help(std::uint32_t)
{
    PrintHelpWith({});
    return true;
}

std::uint32_t CSorlenMcControl::ComputeMemoryClock() const
{
    const std::uint32_t a = Read(kMemoryPllControl);
    const std::uint32_t f = Read(kMemoryPllFeedback) & 0x3FFFFFF;
    const auto x = static_cast<float>((f * (1.0 / 16384) * 10000) / (Bits(a, 9, 4) + 1));
    const std::uint32_t post = (Bits(a, 15, 12) + Bits(a, 19, 16) + 1) * Bits(a, 2, 2) + 1;
    return static_cast<std::uint32_t>(x / static_cast<float>(post));
}

bool CSorlenMcControl::DisplayAcParams(std::uint32_t)
{
    UpdateMemoryTypeName(true);
    PrintAcParameters(false, Bits(Read(kMcArbRfshRate), 7, 0) * 640000 + 320000,
                      ComputeMemoryClock());
    return true;
}

bool CSorlenMcControl::DisplaySettings()
{
    UpdateMemoryTypeName(true);
    PrintSettingRows();
    return true;
}

void CSorlenMcControl::PrintSettingRows()
{
    const bool gddr5 = std::strcmp(m_memoryTypeName, "GDDR5") == 0;
    const std::uint32_t edcMode = Bits(ReadIoDebug(kMcIoDebugEdcOffsetCalD0), 5, 4);
    const std::uint32_t tx = Read(kMcIoTxcntlDphy0D0);
    const std::uint32_t atx = Read(kMcIoTxcntlAphyD0);
    const std::uint32_t rx = Read(kMcIoRxcntlDphy0D0);
    const std::uint32_t dstr = Read(kMcIoDphyStrCntlD0);
    const std::uint32_t astr = Read(kMcIoAphyStrCntlD0);
    std::printf("  =========+=== DQ ==+=== QS ==+== CLK =+== ADD/CMD =+= CMD ==");
    for (const bool pSide : {true, false}) {
        std::printf(pSide ? "\n  P-TERM   :  " : "\n  N-TERM   :  ");
        PrintTerminationCell(Bits(tx, 11, 8), pSide);
        PrintTerminationCell(Bits(tx, 11, 8), pSide);
    }
    for (const bool pSide : {true, false}) {
        std::printf(pSide ? "\n  P-DRIVE  :  " : "\n  N-DRIVE  :  ");
        for (const std::uint32_t reg : {tx, tx, atx, atx}) {
            PrintDriveCell(Bits(reg, 18, 16), pSide);
        }
    }
    std::printf("\n  DRV_DUTY :  %d         %d         %d         %d", Bits(tx, 3, 2),
                Bits(tx, 3, 2), Bits(atx, 3, 2), Bits(atx, 3, 2));
    if (!gddr5) {
        std::printf("\n  WRITE DLY:  0x%02x      0x%02x      0x%02x      0x%02x        0x%02x",
                    Bits(ReadIoDebug(kMcIoDebugDqTxphaseD0), 7, 0),
                    Bits(ReadIoDebug(kMcIoDebugDbiTxphaseD0), 7, 0),
                    Bits(ReadIoDebug(kMcIoDebugCkTxphaseD0), 7, 0),
                    Bits(ReadIoDebug(kMcIoDebugAddrlTxphaseD0), 7, 0),
                    Bits(ReadIoDebug(kMcIoDebugAcmdTxphaseD0), 7, 0));
        std::printf("\n  READ  DLY:  0x%02x      ", Bits(ReadIoDebug(kMcIoDebugDqRxphaseD0), 7, 0));
        if (edcMode == 0) {
            std::printf("0x%01x/0x%01x", Bits(rx, 23, 20),
                        Bits(ReadIoDebug(kMcIoDebugEdcRxphaseWordD0), 3, 0));
        } else if (edcMode == 1) {
            std::printf("0x%02x", Bits(ReadIoDebug(kMcIoDebugEdcRxphaseWordD0), 7, 0));
        }
    }
    const std::uint32_t i = Bits(Read(kMcImpCntl), 31, 31) != 0 ? 4 : 0;
    const std::uint32_t dqMode = Bits(dstr, 28, 28) * 2 + Bits(dstr, 24, 24) + i;
    const std::uint32_t qsMode = Bits(dstr, 29, 29) * 2 + Bits(dstr, 25, 25) + i;
    const std::uint32_t clkMode = Bits(astr, 29, 29) * 2 + Bits(astr, 25, 25) + i;
    const std::uint32_t addMode = Bits(astr, 28, 28) * 2 + Bits(astr, 24, 24) + i;
    const auto strengthRow = [](const char* head, const std::uint32_t(&cells)[4][2]) {
        std::printf("%s", head);
        for (const auto& [value, flags] : cells) {
            std::printf("0x%02x", value);
            PrintModeCell(flags);
        }
    };
    const std::uint32_t pCells[4][2] = {{Bits(dstr, 5, 0), dqMode},
                                        {Bits(dstr, 17, 12), qsMode},
                                        {Bits(astr, 17, 12), clkMode},
                                        {Bits(astr, 5, 0), addMode}};
    const std::uint32_t nCells[4][2] = {{Bits(dstr, 11, 6), dqMode},
                                        {Bits(dstr, 23, 18), qsMode},
                                        {Bits(astr, 23, 18), clkMode},
                                        {Bits(astr, 11, 6), addMode}};
    strengthRow("\n  PSTR_OFF :  ", pCells);
    strengthRow("\n  NSTR_OFF :  ", nCells);
    std::printf("\n  MC VREF  :  ");
    if (Bits(rx, 16, 16) != 0) {
        std::printf(Bits(tx, 4, 4) == 0 ? "70%%" : "50%%");
        PrintVrefCell(Bits(rx, 11, 8));
    } else {
        std::printf("MVREFD    ");
    }
    const std::uint32_t reserve = Read(kMcSeqIoReserveD0);
    if ((reserve & 0x1010) == 0x1010) {
        const std::uint32_t select = Bits(reserve, 1, 0);
        std::printf(select == 0 ? "70%%" : (select == 3 ? "50%%" : "60%%"));
        PrintVrefCell(Bits(rx, 15, 12));
    } else {
        std::printf("MVREFS");
    }
    const MemoryPads pads =
        DecodeMemoryPads(m_memoryTypeName, Read(kMcSeqMisc1) >> 16, Bits(Read(kMcArbRamcfg), 2, 2));
    std::printf("\n  MEM DRIVE:  ");
    for (int cell = 0; cell < 2; ++cell) {
        if (gddr5) {
            std::printf("%02d/%02d     ", static_cast<int>((pads.drive * 3) >> 1),
                        static_cast<int>(pads.drive));
        } else {
            PrintOhm(pads.drive);
        }
    }
    std::printf("\n  MEM ODT  :  ");
    for (int cell = 0; cell < 2; ++cell) {
        if (pads.odt == 0) {
            std::printf("ODT OFF   ");
        } else {
            PrintOhm(pads.odt);
        }
    }
    if (gddr5) {
        std::printf("\n  MEM VREFD:  VREFD");
        const std::uint32_t misc4 = Read(kMcSeqMisc4);
        if (Bits(misc4, 3, 3) != 0) {
            PrintVrefdStep("", Bits(misc4, 11, 8));
            PrintVrefdStep(" / VREFD", Bits(misc4, 7, 4));
        }
    }
}
