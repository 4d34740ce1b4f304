// The Jostra memory controller's print-outs on standard output: the help text, the pad settings
// table and the memory AC timing parameters.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/sorlen/sorlen_mc_control.h"

using namespace sorlen_mc;
using namespace pravik::mc::fields;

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
    const std::uint32_t f = ReadField(kMemoryPllFeedbackDivider);
    const auto x = static_cast<float>((f * (1.0 / 16384) * 10000) /
                                      (FieldOf(a, kMemoryPllControlReference) + 1));
    const std::uint32_t post =
        (FieldOf(a, kMemoryPllControlPostLow) + FieldOf(a, kMemoryPllControlPostHigh) + 1) *
            FieldOf(a, kMemoryPllControlPostEnable) +
        1;
    return static_cast<std::uint32_t>(x / static_cast<float>(post));
}

bool CSorlenMcControl::DisplayAcParams(std::uint32_t)
{
    UpdateMemoryTypeName(true);
    PrintAcParameters(false, ReadField(kMcArbRfshRateByte0) * 640000 + 320000,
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
    const auto ioDebug = [this](pravik::mc::RegField field) {
        return FieldOf(ReadIoDebug(field.reg), field);
    };
    const std::uint32_t edcMode = ioDebug(kMcIoDebugEdcOffsetCalD0Mode);
    const std::uint32_t tx = Read(kMcIoTxcntlDphy0D0);
    const std::uint32_t atx = Read(kMcIoTxcntlAphyD0);
    const std::uint32_t rx = Read(kMcIoRxcntlDphy0D0);
    const std::uint32_t dstr = Read(kMcIoDphyStrCntlD0);
    const std::uint32_t astr = Read(kMcIoAphyStrCntlD0);
    std::printf("  =========+=== DQ ==+=== QS ==+== CLK =+== ADD/CMD =+= CMD ==");
    for (const bool pSide : {true, false}) {
        std::printf(pSide ? "\n  P-TERM   :  " : "\n  N-TERM   :  ");
        PrintTerminationCell(FieldOf(tx, kMcIoTxcntlDphy0D0Termination), pSide);
        PrintTerminationCell(FieldOf(tx, kMcIoTxcntlDphy0D0Termination), pSide);
    }
    for (const bool pSide : {true, false}) {
        std::printf(pSide ? "\n  P-DRIVE  :  " : "\n  N-DRIVE  :  ");
        const std::uint32_t data = FieldOf(tx, kMcIoTxcntlDphy0D0Drive);
        const std::uint32_t address = FieldOf(atx, kMcIoTxcntlAphyD0Drive);
        for (const std::uint32_t drive : {data, data, address, address}) {
            PrintDriveCell(drive, pSide);
        }
    }
    const std::uint32_t dataDuty = FieldOf(tx, kMcIoTxcntlDphy0D0Duty);
    const std::uint32_t addressDuty = FieldOf(atx, kMcIoTxcntlAphyD0Duty);
    std::printf("\n  DRV_DUTY :  %d         %d         %d         %d", dataDuty, dataDuty,
                addressDuty, addressDuty);
    if (!gddr5) {
        std::printf("\n  WRITE DLY:  0x%02x      0x%02x      0x%02x      0x%02x        0x%02x",
                    ioDebug(kMcIoDebugDqTxphaseD0Byte0), ioDebug(kMcIoDebugDbiTxphaseD0Byte0),
                    ioDebug(kMcIoDebugCkTxphaseD0Byte0), ioDebug(kMcIoDebugAddrlTxphaseD0Byte0),
                    ioDebug(kMcIoDebugAcmdTxphaseD0Byte0));
        std::printf("\n  READ  DLY:  0x%02x      ", ioDebug(kMcIoDebugDqRxphaseD0Byte0));
        if (edcMode == 0) {
            std::printf("0x%01x/0x%01x", FieldOf(rx, kMcIoRxcntlDphy0D0EdcPhase),
                        ioDebug(kMcIoDebugEdcRxphaseWordD0Low));
        } else if (edcMode == 1) {
            std::printf("0x%02x", ioDebug(kMcIoDebugEdcRxphaseWordD0Byte0));
        }
    }
    const std::uint32_t i = ReadField(kMcImpCntlCalibrating) != 0 ? 4 : 0;
    const auto mode = [i](std::uint32_t value, pravik::mc::RegField high,
                          pravik::mc::RegField low) {
        return FieldOf(value, high) * 2 + FieldOf(value, low) + i;
    };
    const std::uint32_t dqMode =
        mode(dstr, kMcIoDphyStrCntlD0DataCalHigh, kMcIoDphyStrCntlD0DataCalLow);
    const std::uint32_t qsMode =
        mode(dstr, kMcIoDphyStrCntlD0StrobeCalHigh, kMcIoDphyStrCntlD0StrobeCalLow);
    const std::uint32_t clkMode =
        mode(astr, kMcIoAphyStrCntlD0ClockCalHigh, kMcIoAphyStrCntlD0ClockCalLow);
    const std::uint32_t addMode =
        mode(astr, kMcIoAphyStrCntlD0AddressCalHigh, kMcIoAphyStrCntlD0AddressCalLow);
    const auto strengthRow = [](const char* head, const std::uint32_t(&cells)[4][2]) {
        std::printf("%s", head);
        for (const auto& [value, flags] : cells) {
            std::printf("0x%02x", value);
            PrintModeCell(flags);
        }
    };
    const std::uint32_t pCells[4][2] = {{FieldOf(dstr, kMcIoDphyStrCntlD0DataP), dqMode},
                                        {FieldOf(dstr, kMcIoDphyStrCntlD0StrobeP), qsMode},
                                        {FieldOf(astr, kMcIoAphyStrCntlD0ClockP), clkMode},
                                        {FieldOf(astr, kMcIoAphyStrCntlD0AddressP), addMode}};
    const std::uint32_t nCells[4][2] = {{FieldOf(dstr, kMcIoDphyStrCntlD0DataN), dqMode},
                                        {FieldOf(dstr, kMcIoDphyStrCntlD0StrobeN), qsMode},
                                        {FieldOf(astr, kMcIoAphyStrCntlD0ClockN), clkMode},
                                        {FieldOf(astr, kMcIoAphyStrCntlD0AddressN), addMode}};
    strengthRow("\n  PSTR_OFF :  ", pCells);
    strengthRow("\n  NSTR_OFF :  ", nCells);
    std::printf("\n  MC VREF  :  ");
    if (IsSet(rx, kMcIoRxcntlDphy0D0InternalVref)) {
        std::printf(IsSet(tx, kMcIoTxcntlDphy0D0DataVref50) ? "50%%" : "70%%");
        PrintVrefCell(FieldOf(rx, kMcIoRxcntlDphy0D0DataOffset));
    } else {
        std::printf("MVREFD    ");
    }
    const std::uint32_t reserve = Read(kMcSeqIoReserveD0);
    if (IsSet(reserve, kMcSeqIoReserveD0StrobeVref) &&
        IsSet(reserve, kMcSeqIoReserveD0StrobeVref2)) {
        const std::uint32_t select = FieldOf(reserve, kMcSeqIoReserveD0StrobeVrefLevel);
        std::printf(select == 0 ? "70%%" : (select == 3 ? "50%%" : "60%%"));
        PrintVrefCell(FieldOf(rx, kMcIoRxcntlDphy0D0StrobeOffset));
    } else {
        std::printf("MVREFS");
    }
    const MemoryPads pads =
        DecodeMemoryPads(m_memoryTypeName, ReadField(kMcSeqMisc1Mr1), ReadField(kMcArbRamcfgRank));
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
        if (IsSet(misc4, kMcSeqMisc4VrefdGiven)) {
            PrintVrefdStep("", FieldOf(misc4, kMcSeqMisc4VrefdHigh));
            PrintVrefdStep(" / VREFD", FieldOf(misc4, kMcSeqMisc4VrefdLow));
        }
    }
}
