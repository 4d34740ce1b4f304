// The Varrow memory-controller control's console displays: the settings of channel A (pads,
// delays, strengths, VREF, DRAM drive, ODT and VREF) and the AC parameters of the active timing
// set with the change of one parameter from the console's input.
#include "pravik/device/controls/clock_control.h"
#include "pravik/families/shared/mc/mc_ac_parameters.h"
#include "pravik/families/shared/mc/mc_console_text.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_mc_control_tool_port.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;
using pravik::mc::Printf;

namespace {

// Prints the memory controller's current settings and its AC timings to the tool console.
// DisplaySettings gives a shared printer one callback for each group of lines, and the callbacks
// combine live register reads with the values kept in m_memory before passing them to shared
// formatters. ReadSettingsPads collects the words that the pad, strength and VREF lines have in
// common. The two DisplayAcParams overloads form one path: the numeric one calls the named one
// with a null name, which prints the whole set, while a real name edits one parameter.
constexpr std::uint32_t kSmcRefreshSelect = 0x80000424;

}  // namespace

bool CVarrowMcControl::DisplaySettings()
{
    // The groups are passed as callbacks, so their registers are read when a callback runs and not
    // while this list is built.
    pravik::mc::PrintSettingsDisplay(
        {[this] { PrintSettingsHeadLines(); }, [this] { PrintPadLines(); },
         [this] { PrintYclkEdgeLine(); }, [this] { PrintDelayLines(); },
         [this] { PrintStrengthLines(); }, [this] { PrintVrefLine(); },
         [this] {
             pravik::mc::PrintDramPadLines(m_memory.memoryType, m_memory.mr1, m_memory.rankBits,
                                           Read(kMcSeqReserveM),
                                           IoDebugRead(kMcIoDebugDeviceWidth));
         },
         [this] { PrintDramVrefLine(); }},
        IsGddr5());
    return true;
}

std::uint32_t CVarrowMcControl::Read(std::uint32_t reg) const
{
    return m_device->MMRegRead32(reg);
}

// Any nonzero altMrSelect counts as strobe mode; the value 2 is told apart only in the head lines.
bool CVarrowMcControl::StrobeMode() const
{
    return m_memory.altMrSelect != 0;
}

void CVarrowMcControl::PrintSettingsHeadLines()
{
    pravik::mc::PrintSettingsHead(m_memory.chipName, m_memory.memoryType, m_memory.mr1,
                                  IsSet(Read(kMcArbMisc2), kMcArbMisc2Scrambling),
                                  static_cast<std::uint8_t>(m_memory.status));
    // Strobe mode is tested first because the speed line applies only to GDDR5 without it. Other
    // memory types print neither line.
    if (IsGddr5() && StrobeMode()) {
        // The version starts at 0 and the call's answer is not looked at, so a readout that writes
        // nothing falls to kMcSeqReserve0S below instead of altMrReg.
        std::uint32_t version = 0;
        GetTrainingUcodeVersion(&version, nullptr);
        pravik::mc::PrintStrobeModeLine(Read(kMcSeqMisc7), m_memory.altMrSelect == 2,
                                        Read(version != 0 ? m_memory.altMrReg : kMcSeqReserve0S));
    } else if (IsGddr5()) {
        const std::uint32_t threshold = FieldOf(Read(kMcSeqMisc5), kMcSeqMisc5SpeedThreshold);
        const std::uint32_t frequency = FieldOf(Read(kMcSeqCg), kMcSeqCgClockCode);
        // The comparison is strict: with a threshold of 18 the printed limit is (18 + 2) * 50 =
        // 1000 MHz, a clock code of 18 is still low speed and 19 is high speed.
        Printf(frequency > threshold ? "  HIGH SPEED MODE (HCLK >= %d Mhz)\n"
                                     : "  LOW SPEED MODE (HCLK < %d Mhz)\n",
               static_cast<int>((threshold + 2) * 50));
    }
    pravik::mc::PrintSettingsColumns(IsGddr5());
}

pravik::mc::SettingsPads CVarrowMcControl::ReadSettingsPads() const
{
    // The values are matched to the members of SettingsPads by position, so a reordering there
    // must be repeated here.
    return {Read(kMcIoTxcntlDphy0D0),
            Read(kMcIoTxcntlAphyD0),
            Read(kMcIoRxcntlDphy0D0),
            Read(kMcIoRxcntl1Dphy0D0),
            Read(kMcIoDphyStrCntlD0),
            Read(kMcIoAphyStrCntlD0),
            IsSet(Read(kMcImpCntl), kMcImpCntlCalibrating)};
}

void CVarrowMcControl::PrintPadLines()
{
    // The flag is false only for GDDR5 outside strobe mode, the same case in which PrintDelayLines
    // leaves out the read delay line.
    pravik::mc::PrintPadLines(ReadSettingsPads(), !(IsGddr5() && !StrobeMode()));
}

void CVarrowMcControl::PrintYclkEdgeLine()
{
    ToolPort port(*this);
    pravik::mc::PrintYclkEdgeLine(port, IsMemoryType("GDDR3"), Read(kMcSeqWrCtlD0),
                                  Read(kMcSeqTxframingFckD0), Read(kMcSeqTxframingByte0D0));
}

void CVarrowMcControl::PrintDelayLines()
{
    ToolPort port(*this);
    pravik::mc::PrintWriteDelayLine(port, m_memory.memoryType, StrobeMode());
    if (IsGddr5() && !StrobeMode()) {
        return;
    }
    // The percent is narrowed to a signed byte; 125, its value when both adjust fields are 0,
    // still fits.
    pravik::mc::PrintReadDelayLine(port, static_cast<std::int8_t>(GetRxVrefPercent()));
}

void CVarrowMcControl::PrintStrengthLines()
{
    pravik::mc::PrintPadStrengthOffsetLines(ReadSettingsPads());
}

void CVarrowMcControl::PrintVrefLine()
{
    pravik::mc::PrintMcVrefLine(ReadSettingsPads());
}

void CVarrowMcControl::PrintDramVrefLine()
{
    // Outside strobe mode altMrReg is not read at all and the formatter gets 0 in its place.
    pravik::mc::PrintDramVrefLine(StrobeMode(), StrobeMode() ? Read(m_memory.altMrReg) : 0,
                                  Read(kMcSeqMisc4));
}

bool CVarrowMcControl::DisplayAcParams(std::uint32_t value)
{
    // A nonzero value succeeds without printing anything. The cast picks the const char* overload,
    // so the call cannot come back to this one.
    return value != 0 || DisplayAcParams(static_cast<const char*>(nullptr));
}

bool CVarrowMcControl::DisplayAcParams(const char* name)
{
    ToolPort port(*this);
    const unsigned rateByte = Bits(m_device->SMUINDConfigRegRead32(kSmcRefreshSelect), 8, 8);
    // The members are filled by position. The rate byte read above serves as an index that picks
    // the refresh-rate field, and the status word chooses between the normal and the low-power
    // timing registers.
    const pravik::mc::AcDisplay display = {
        pravik::mc::PortAccess(port),
        {IsGddr5(), m_memory.bankBits, m_memory.asicCasLatency, m_memory.dramCasLatency,
         m_memory.asicWriteLatency, m_memory.dramWriteLatency, m_memory.asicBurstLog2,
         m_memory.dramBurstLog2, m_memory.dramWriteRecovery},
        Bits(static_cast<std::uint32_t>(m_memory.status), 5, 5) != 0
            ? pravik::mc::kNormalAcTimings
            : pravik::mc::kLowPowerAcTimings,
        FieldOf(Read(kMcArbRfshRate), pravik::mc::Nth(kMcArbRfshRateByte0, rateByte)),
        pravik::mc::AcInput::kMasked};
    if (name != nullptr) {
        pravik::mc::EditAcParameter(display, name);
    } else {
        // Both clocks stay 0 when the device has no clock control, and the parameters are printed
        // all the same.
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
