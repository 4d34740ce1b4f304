// The Varrow memory-controller control's console displays: the settings of channel A (pads,
// delays, strengths, VREF, DRAM drive, ODT and VREF) and the AC parameters of the active timing
// set with the change of one parameter from the console's input.
#include "pravik/device/controls/clock_control.h"
#include "pravik/families/shared/mc_ac_parameters.h"
#include "pravik/families/shared/mc_console_text.h"
#include "pravik/families/shared/mc_control_fields.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_mc_control_tool_port.h"

using pravik::mc::Bits;
using pravik::mc::Printf;

namespace {

constexpr std::uint32_t kTxDphy0D0 = 0xA49;
constexpr std::uint32_t kTxAphyD0 = 0xA4B;
constexpr std::uint32_t kRxDphy0D0 = 0xA4C;
constexpr std::uint32_t kRx1Dphy0D0 = 0xADF;
constexpr std::uint32_t kDphyStrD0 = 0xA4E;
constexpr std::uint32_t kAphyStrD0 = 0xA97;
constexpr std::uint32_t kImpCntl = 0xA36;
constexpr std::uint32_t kReserveM = 0xA82;
constexpr std::uint32_t kSeqMisc4 = 0xA8C;
constexpr std::uint32_t kSeqMisc5 = 0xA95;
constexpr std::uint32_t kSeqMisc7 = 0xA99;
constexpr std::uint32_t kSeqCg = 0xA9A;
constexpr std::uint32_t kSeqReserve0S = 0xA1E;
constexpr std::uint32_t kSeqWrCtlD0 = 0xA2F;
constexpr std::uint32_t kTxFramingByte0D0 = 0xA58;
constexpr std::uint32_t kTxFramingEdcD0 = 0xA5D;
constexpr std::uint32_t kArbMisc2 = 0x9D5;
constexpr std::uint32_t kRefreshRate = 0x9EC;
constexpr std::uint32_t kSmcRefreshSelect = 0x80000424;
constexpr std::uint32_t kSecondDeviceWord = 0x0B;

// Pad drive codes 0 to 7 in ohms on the P and the N side; 0 is open.
struct OhmPair {
    std::uint32_t p;
    std::uint32_t n;
};
constexpr OhmPair kDrives[8] = {{0, 0},   {120, 120}, {80, 80}, {240, 240},
                                {60, 60}, {50, 50},   {40, 40}, {60, 40}};

void PrintDriveCell(std::uint32_t code, std::uint32_t side)
{
    const OhmPair& pair = kDrives[code & 7];
    const std::uint32_t ohms = side == 0 ? pair.p : pair.n;
    if (ohms == 0) {
        Printf("OPEN      ");
    } else {
        Printf("%03d Ohm   ", static_cast<int>(ohms));
    }
}

// The YCLK edge of a clock-select code: (code - 9) / 6, and 0 below 9.
int Edge(std::uint32_t word)
{
    const std::uint32_t code = Bits(word, 3, 0);
    return code >= 9 ? static_cast<int>((code - 9) / 6) : 0;
}

}  // namespace

bool CVarrowMcControl::DisplaySettings()
{
    pravik::mc::PrintSettingsDisplay(
        {[this] { PrintSettingsHeadLines(); }, [this] { PrintPadLines(); },
         [this] { PrintYclkEdgeLine(); }, [this] { PrintDelayLines(); },
         [this] { PrintStrengthLines(); }, [this] { PrintVrefLine(); },
         [this] {
             pravik::mc::PrintDramPadLines(m_memory.memoryType, m_memory.mr1, m_memory.rankBits,
                                           Read(kReserveM), IoDebugRead(kSecondDeviceWord));
         },
         [this] { PrintDramVrefLine(); }},
        IsGddr5());
    return true;
}

std::uint32_t CVarrowMcControl::Read(std::uint32_t reg) const
{
    return m_device->MMRegRead32(reg);
}

bool CVarrowMcControl::StrobeMode() const
{
    return m_memory.altMrSelect != 0;
}

void CVarrowMcControl::PrintSettingsHeadLines()
{
    pravik::mc::PrintSettingsHead(m_memory.chipName, m_memory.memoryType, m_memory.mr1,
                                  Bits(Read(kArbMisc2), 0, 0) != 0,
                                  static_cast<std::uint8_t>(m_memory.status));
    if (IsGddr5() && StrobeMode()) {
        std::uint32_t version = 0;
        GetTrainingUcodeVersion(&version, nullptr);
        pravik::mc::PrintStrobeModeLine(Read(kSeqMisc7), m_memory.altMrSelect == 2,
                                        Read(version != 0 ? m_memory.altMrReg : kSeqReserve0S));
    } else if (IsGddr5()) {
        const std::uint32_t threshold = Bits(Read(kSeqMisc5), 7, 4);
        const std::uint32_t frequency = Bits(Read(kSeqCg), 27, 24);
        Printf(frequency > threshold ? "  HIGH SPEED MODE (HCLK >= %d Mhz)\n"
                                     : "  LOW SPEED MODE (HCLK < %d Mhz)\n",
               static_cast<int>((threshold + 2) * 50));
    }
    pravik::mc::PrintSettingsColumns(IsGddr5());
}

void CVarrowMcControl::PrintPadLines()
{
    const bool twoColumns = !(IsGddr5() && !StrobeMode());
    for (const std::uint32_t side : {0u, 1u}) {
        Printf(side == 0 ? "\n  P-TERM   :   " : "\n  N-TERM   :   ");
        const std::uint32_t code = Bits(Read(kTxDphy0D0), 11, 8);
        for (int cell = 0; cell < (twoColumns ? 2 : 1); ++cell) {
            pravik::mc::PrintTerminationCell(code, side);
        }
    }
    for (const std::uint32_t side : {0u, 1u}) {
        Printf(side == 0 ? "\n  P-DRIVE  :   " : "\n  N-DRIVE  :   ");
        const std::uint32_t data = Bits(Read(kTxDphy0D0), 18, 16);
        const std::uint32_t address = Bits(Read(kTxAphyD0), 18, 16);
        for (const std::uint32_t code : {data, data, address, address}) {
            PrintDriveCell(code, side);
        }
    }
}

void CVarrowMcControl::PrintYclkEdgeLine()
{
    const std::uint32_t write = Read(kSeqWrCtlD0);
    const std::uint32_t edc = Read(kTxFramingEdcD0);
    const std::uint32_t k = IsMemoryType("GDDR3") ? 4 - 4 * Bits(write, 8, 8) : 2;
    Printf("\n  YCLK Edge:   ");
    Printf("%02d+%02d     ", Edge(IoDebugRead(0xC0)),
           static_cast<int>(
               2 * ((Bits(Read(kTxFramingByte0D0), 3, 0) + 1) / 2 + Bits(write, 3, 0)) + 2));
    Printf(
        "%02d+%02d     ", Edge(IoDebugRead(0xC8)),
        static_cast<int>(k + 2 * (4 * Bits(edc, 3, 3) + Bits(write, 7, 4) + Bits(edc, 1, 0)) + 2));
    Printf("%02d        ", Edge(IoDebugRead(0xCB)));
    Printf("%02d        ", Edge(IoDebugRead(0xCC)));
    Printf("%02d   (1/4 HCLK)", Edge(IoDebugRead(0xCF)));
}

void CVarrowMcControl::PrintDelayLines()
{
    ToolPort port(*this);
    pravik::mc::PrintWriteDelayLine(port, m_memory.memoryType, StrobeMode());
    if (IsGddr5() && !StrobeMode()) {
        return;
    }
    Printf("\n  READ  DLY:   0x%02x      ", Bits(IoDebugRead(0x100), 7, 0));
    const auto percent = static_cast<std::int8_t>(GetRxVrefPercent());
    if (percent != 0) {
        Printf("%dD/", static_cast<int>(percent));
    } else {
        Printf("off/");
    }
    Printf("0x%02x", Bits(IoDebugRead(0x109), 7, 0));
}

void CVarrowMcControl::PrintStrengthLines()
{
    const std::uint32_t s = Read(kDphyStrD0);
    const std::uint32_t p = Read(kAphyStrD0);
    const std::uint32_t b = 4 * Bits(Read(kImpCntl), 31, 31);
    const std::uint32_t first = b + 2 * Bits(s, 28, 28) + Bits(s, 24, 24);
    const std::uint32_t second = b + 2 * Bits(s, 29, 29) + Bits(s, 25, 25);
    Printf("\n  PSTR_OFF :   0x%02x", Bits(s, 5, 1));
    pravik::mc::PrintCalibrationCell(first);
    Printf("0x%02x", Bits(s, 17, 13));
    pravik::mc::PrintCalibrationCell(second);
    Printf("0x%02x      0x%02x", Bits(p, 5, 1), Bits(p, 5, 1));
    // The N line shows the second column's mark in both places.
    Printf("\n  NSTR_OFF :   0x%02x", Bits(s, 11, 7));
    pravik::mc::PrintCalibrationCell(second);
    Printf("0x%02x", Bits(s, 23, 19));
    pravik::mc::PrintCalibrationCell(second);
    Printf("0x%02x      0x%02x", Bits(p, 11, 7), Bits(p, 11, 7));
}

std::uint32_t CVarrowMcControl::GetMcVrefPercent(bool strobe) const
{
    const std::uint32_t rx = Read(kRxDphy0D0);
    if (Bits(rx, 7, 7) != 0) {
        return Bits(Read(kTxDphy0D0), 0, 0) != 0 ? 50 : 70;
    }
    const std::uint32_t rx1 = Read(kRx1Dphy0D0);
    if (strobe) {
        return Bits(rx1, 16, 16) != 0 ? (8 - Bits(rx1, 7, 5)) * 10 : 0;
    }
    return Bits(rx, 16, 16) != 0 ? (8 - Bits(rx1, 3, 1)) * 10 : 0;
}

void CVarrowMcControl::PrintVrefLine()
{
    Printf("\n  MC VREF  :   ");
    for (const bool strobe : {false, true}) {
        const std::uint32_t percent = GetMcVrefPercent(strobe);
        if (percent == 0) {
            Printf(strobe ? "MVREFS" : "MVREFD    ");
            continue;
        }
        Printf("%d%%", static_cast<int>(percent));
        const unsigned low = strobe ? 12 : 8;
        const std::uint32_t code = Bits(Read(kRxDphy0D0), low + 3, low) +
                                   16 * Bits(Read(kRx1Dphy0D0), strobe ? 4 : 0, strobe ? 4 : 0);
        if (Bits(Read(kRxDphy0D0), 7, 7) != 0) {
            Printf("       ");
        } else {
            Printf("%+5.2f%% ", (static_cast<int>(~code & 0x1F) - 16) * 0.375);
        }
    }
}

void CVarrowMcControl::PrintDramVrefLine()
{
    pravik::mc::PrintDramVrefLine(StrobeMode(), StrobeMode() ? Read(m_memory.altMrReg) : 0,
                                  Read(kSeqMisc4));
}

bool CVarrowMcControl::DisplayAcParams(std::uint32_t value)
{
    return value != 0 || DisplayAcParams(static_cast<const char*>(nullptr));
}

bool CVarrowMcControl::DisplayAcParams(const char* name)
{
    ToolPort port(*this);
    const unsigned low = 8 * Bits(m_device->SMUINDConfigRegRead32(kSmcRefreshSelect), 8, 8);
    const pravik::mc::AcDisplay display = {
        pravik::mc::PortAccess(port),
        {IsGddr5(), m_memory.bankBits, m_memory.asicCasLatency, m_memory.dramCasLatency,
         m_memory.asicWriteLatency, m_memory.dramWriteLatency, m_memory.asicBurstLog2,
         m_memory.dramBurstLog2, m_memory.dramWriteRecovery},
        Bits(static_cast<std::uint32_t>(m_memory.status), 5, 5) != 0
            ? pravik::mc::kNormalAcTimings
            : pravik::mc::kLowPowerAcTimings,
        Bits(Read(kRefreshRate), low + 7, low),
        pravik::mc::AcInput::kMasked};
    if (name != nullptr) {
        pravik::mc::EditAcParameter(display, name);
    } else {
        std::uint32_t engineClock = 0;
        std::uint32_t memoryClock = 0;
        if (CClockControl* clocks = m_device->GetClockControl()) {
            clocks->GetClocks(&engineClock, &memoryClock, ClockGetFlags{1});
        }
        pravik::mc::PrintAcParameters(display, engineClock, memoryClock);
    }
    pravik::mc::FlushConsole();
    return true;
}
