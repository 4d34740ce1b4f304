// The console tools' settings display: the pad, delay, strength, VREF and DRAM settings of
// channel A.
#include "pravik/families/gorvale/gv_mc_console.h"
#include "pravik/families/gorvale/gv_mc_strength_fields.h"
#include "pravik/families/shared/mc/mc_console_text.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;
using pravik::mc::Printf;

namespace {

// A cell's ohms on the P (kind 0) and the N side; 0 is open.
struct OhmPair {
    std::uint32_t p;
    std::uint32_t n;
};

constexpr OhmPair kBorrakTerminations[16] = {
    {0, 0},   {60, 60},  {120, 0},   {40, 0},  {60, 0},   {0, 40},   {0, 60}, {0, 120},
    {40, 60}, {120, 60}, {120, 120}, {40, 40}, {120, 40}, {40, 120}, {0, 0},  {60, 40}};
// Codes 1 to 6 on the P side are 240 / code.
constexpr OhmPair kTerminations[16] = {
    {0, 0},    {240, 0}, {120, 0},   {80, 0},  {60, 0},   {48, 0},   {40, 0},    {0, 240},
    {80, 240}, {0, 50},  {120, 120}, {80, 80}, {120, 80}, {240, 80}, {240, 240}, {0, 240}};
constexpr OhmPair kBorrakDrives[8] = {{0, 0},  {120, 120}, {60, 60},  {40, 40},
                                      {0, 40}, {40, 60},   {120, 40}, {60, 40}};
constexpr OhmPair kDrives[8] = {{0, 0},   {120, 120}, {80, 80}, {240, 240},
                                {60, 60}, {50, 50},   {40, 40}, {60, 40}};

std::uint32_t Side(const OhmPair& pair, std::uint32_t kind)
{
    return kind == 0 ? pair.p : pair.n;
}

}  // namespace

std::uint32_t CGVMcConsole::DecodeTxDelay(std::uint32_t x)
{
    return pravik::mc::PackStrobeTxDelay(x);
}

unsigned CGVMcConsole::UnusedStrengthBits() const
{
    return m_memory.borrak ? 0 : 1;
}

std::uint32_t CGVMcConsole::GetVrefPercent(bool strobe)
{
    const std::uint32_t rx = Read(kMcIoRxcntlDphy0D0);
    if (IsSet(rx, kMcIoRxcntlDphy0D0FixedVref) && !m_memory.borrak) {
        return IsSet(Read(kMcIoTxcntlDphy0D0), kMcIoTxcntlDphy0D0GorvaleDataVref50) ? 50 : 70;
    }
    const std::uint32_t v = Read(kMcIoRxcntl1Dphy0D0);
    if (strobe) {
        return IsSet(v, kMcIoRxcntl1Dphy0D0StrobeVref)
                   ? 10 * (8 - FieldOf(v, kMcIoRxcntl1Dphy0D0StrobeLevel))
                   : 0;
    }
    return IsSet(rx, kMcIoRxcntlDphy0D0InternalVref)
               ? 10 * (8 - FieldOf(v, kMcIoRxcntl1Dphy0D0DataLevel))
               : 0;
}

void CGVMcConsole::PrintTerminationCell(std::uint32_t value, std::uint32_t kind)
{
    const std::uint32_t strength = Read(kMcIoAphyStrCntlD0);
    const std::uint32_t q =
        FieldOf(strength, gv_mc::StrengthBits(kMcIoAphyStrCntlD0ClockP, UnusedStrengthBits()));
    const OhmPair* table = m_memory.borrak ? kBorrakTerminations : kTerminations;
    const std::uint32_t ohms = Side(table[value & 0xF], kind);
    if (ohms == 0) {
        Printf("OPEN      ");
    } else {
        Printf("%03d(0x%02x) ", static_cast<int>(ohms), q);
    }
}

void CGVMcConsole::PrintDriveCell(std::uint32_t value, std::uint32_t kind)
{
    const OhmPair* table = m_memory.borrak ? kBorrakDrives : kDrives;
    const std::uint32_t ohms = Side(table[value & 7], kind);
    if (ohms == 0) {
        Printf("OPEN      ");
    } else {
        Printf("%03d Ohm   ", static_cast<int>(ohms));
    }
}

void CGVMcConsole::FormatPadSetting(std::uint32_t value, std::uint32_t kind, std::uint32_t mode)
{
    switch (mode) {
    case 1:
        PrintTerminationCell(value, kind);
        break;
    case 2:
        PrintDriveCell(value, kind);
        break;
    case 3:
        Printf("0x%x", value);
        break;
    case 4:
        pravik::mc::PrintDramDriveCell(m_memory.typeName, m_memory.modeRegister1, kind);
        break;
    case 5:
        pravik::mc::PrintDramOdtCell(m_memory.typeName, m_memory.modeRegister1, m_memory.rankBit,
                                     Read(kMcSeqReserveM));
        break;
    case 6:
        if (IsSet(Read(kMcIoRxcntlDphy0D0), kMcIoRxcntlDphy0D0FixedVref) && !m_memory.borrak) {
            Printf("       ");
        } else {
            const std::uint32_t v = m_memory.borrak ? value : (~value & 31);
            Printf("%+5.2f%% ", (static_cast<int>(v) - 16) * 0.375);
        }
        break;
    case 7:
        pravik::mc::PrintCalibrationCell(value);
        break;
    default:
        break;
    }
}

std::uint32_t CGVMcConsole::UcodeRevision()
{
    std::string text;
    return m_host.McUcodeVersion(&text);
}

void CGVMcConsole::PrintSpeedModeLine()
{
    const std::uint32_t s = FieldOf(Read(kMcSeqMisc5), kMcSeqMisc5SpeedThreshold);
    const std::uint32_t t = FieldOf(Read(kMcSeqCg), kMcSeqCgClockCode);
    Printf(t > s ? "  HIGH SPEED MODE (HCLK >= %d Mhz)\n" : "  LOW SPEED MODE (HCLK < %d Mhz)\n",
           static_cast<int>((s + 2) * 50));
}

void CGVMcConsole::PrintReadTrainingCell()
{
    const std::int8_t dll = m_host.ReadDllDelay();
    if (dll != 0) {
        Printf("%dD/", static_cast<int>(dll));
    } else {
        Printf("off/");
    }
}

void CGVMcConsole::PrintStrengths()
{
    const std::uint32_t s = Read(kMcIoDphyStrCntlD0);
    const std::uint32_t a = Read(kMcIoAphyStrCntlD0);
    const std::uint32_t m = 4 * FieldOf(Read(kMcImpCntl), kMcImpCntlCalibrating);
    const std::uint32_t t1 = 2 * FieldOf(s, kMcIoDphyStrCntlD0DataCalHigh) +
                             FieldOf(s, kMcIoDphyStrCntlD0DataCalLow) + m;
    const std::uint32_t t2 = 2 * FieldOf(s, kMcIoDphyStrCntlD0StrobeCalHigh) +
                             FieldOf(s, kMcIoDphyStrCntlD0StrobeCalLow) + m;
    const auto strength = [this](std::uint32_t value, pravik::mc::RegField field) {
        return FieldOf(value, gv_mc::StrengthBits(field, UnusedStrengthBits()));
    };
    const std::uint32_t ap = strength(a, kMcIoAphyStrCntlD0AddressP);
    const std::uint32_t an = strength(a, kMcIoAphyStrCntlD0AddressN);
    Printf("\n  PSTR_OFF :   0x%02x", strength(s, kMcIoDphyStrCntlD0DataP));
    FormatPadSetting(t1, 0, 7);
    Printf("0x%02x", strength(s, kMcIoDphyStrCntlD0StrobeP));
    FormatPadSetting(t2, 0, 7);
    Printf("0x%02x      0x%02x", ap, ap);
    Printf("\n  NSTR_OFF :   0x%02x", strength(s, kMcIoDphyStrCntlD0DataN));
    FormatPadSetting(t2, 0, 7);
    Printf("0x%02x", strength(s, kMcIoDphyStrCntlD0StrobeN));
    FormatPadSetting(t2, 0, 7);
    Printf("0x%02x      0x%02x", an, an);
}

void CGVMcConsole::PrintVrefs()
{
    const std::uint32_t rx = Read(kMcIoRxcntlDphy0D0);
    const std::uint32_t v = Read(kMcIoRxcntl1Dphy0D0);
    Printf("\n  MC VREF  :   ");
    const std::uint32_t data = GetVrefPercent(false);
    if (data == 0) {
        Printf("MVREFD    ");
    } else {
        Printf("%d%%", static_cast<int>(data));
        FormatPadSetting(FieldOf(rx, kMcIoRxcntlDphy0D0DataOffset) +
                             16 * FieldOf(v, kMcIoRxcntl1Dphy0D0DataOffsetTop),
                         0, 6);
    }
    const std::uint32_t strobe = GetVrefPercent(true);
    if (strobe == 0) {
        Printf("MVREFS");
    } else {
        Printf("%d%%", static_cast<int>(strobe));
        FormatPadSetting(FieldOf(rx, kMcIoRxcntlDphy0D0StrobeOffset) +
                             16 * FieldOf(v, kMcIoRxcntl1Dphy0D0StrobeOffsetHigh),
                         0, 6);
    }
}
