/*
 * Drives the console's settings screen and its numbered functions, joining the family's virtual
 * hooks to the shared printers and tools of pravik::mc. Register access goes through the port,
 * while memory type and strobe mode are asked of Facts() each time and decide which rows and cells
 * appear. The numbered functions are offered to shared code or handed on with callbacks into this
 * object, and some of them call each other, as the temperature report does. The clocks are the
 * state kept here, and they are refreshed before the EDC counts that use them.
 */
#include "pravik/families/shared/mc/mc_console_screens.h"

#include <cstdio>

#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_console_text.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::Printf;

namespace {

// The display controllers' blank controls the pulse sets and clears.
constexpr std::uint32_t kDisplayControllers[] = {0x1ACA, 0x1DCA, 0x40CA, 0x43CA, 0x46CA, 0x49CA};
constexpr std::uint32_t kPulseMicroseconds = 300000;

// The IO-debug words of the YCLK edges, and of the second device's pads.
constexpr std::uint32_t kEdgeWords[] = {0xC0, 0xC8, 0xCB, 0xCC, 0xCF};
constexpr std::uint32_t kSecondDeviceWord = 0x0B;

}  // namespace

CMcConsoleScreens::CMcConsoleScreens(CMcConsolePort& port, const McConsoleLayout& layout)
    : m_port(port), m_layout(layout)
{
}

bool CMcConsoleScreens::Help(bool internal)
{
    using namespace pravik::mc;
    PrintMcPadHelpLines();
    for (const HelpSection section : m_layout.helpSections) {
        PrintMcHelpLines(section);
    }
    if (internal) {
        PrintMcHelpLines(kMcHelpInternal);
    }
    FlushConsole();
    return true;
}

// The callables are matched by position, so their order here has to follow the members of the
// sections structure. Which of them run depends on the GDDR5 flag passed last.
bool CMcConsoleScreens::DisplaySettings()
{
    pravik::mc::PrintSettingsDisplay(
        {[this] { PrintHeadLines(); }, [this] { PrintPads(); }, [this] { PrintYclkEdges(); },
         [this] { PrintDelays(); }, [this] { PrintStrengths(); }, [this] { PrintVrefs(); },
         [this] { PrintDramPads(); }, [this] { PrintDramVref(); }},
        IsGddr5());
    return true;
}

void CMcConsoleScreens::PrintHeadLines()
{
    // Starts at 0 because the result of command 6 is not checked: if nothing is stored, the head
    // shows scrambling as off.
    std::uint32_t scrambling = 0;
    MiscFunctions(6, &scrambling, nullptr);
    const McConsoleFacts& facts = Facts();
    pravik::mc::PrintSettingsHead(facts.chipName, facts.typeName, facts.modeRegister1,
                                  scrambling != 0, facts.powerState);
    if (IsGddr5()) {
        PrintGddr5HeadLine();
    }
    pravik::mc::PrintSettingsColumns(IsGddr5());
}

// The strobe mode's line takes its TX delays from the microcode's VREF word unless there is no
// microcode.
void CMcConsoleScreens::PrintGddr5HeadLine()
{
    if (!StrobeMode()) {
        PrintSpeedModeLine();
        return;
    }
    // The family's hook is asked just when a microcode revision is reported; otherwise the
    // register supplies the word in the same layout for PrintStrobeModeLine.
    const std::uint32_t word = UcodeRevision() != 0 ? StrobeVrefWord() : Read(kMcSeqReserve0S);
    pravik::mc::PrintStrobeModeLine(Read(kMcSeqMisc7), Facts().strobeMode == 2, word);
}

void CMcConsoleScreens::PrintPads()
{
    const std::uint32_t tx = Read(kMcIoTxcntlDphy0D0);
    const std::uint32_t termination = Bits(tx, 11, 8);
    // GDDR5 outside strobe mode gets one termination cell per side; every other combination
    // repeats the same cell for a second column.
    const bool twoCells = !(IsGddr5() && !StrobeMode());
    for (const std::uint32_t side : {0u, 1u}) {
        Printf(side == 0 ? "\n  P-TERM   :   " : "\n  N-TERM   :   ");
        PrintTerminationCell(termination, side);
        if (twoCells) {
            PrintTerminationCell(termination, side);
        }
    }
    const std::uint32_t d = Bits(tx, 18, 16);
    const std::uint32_t a = Bits(Read(kMcIoTxcntlAphyD0), 18, 16);
    for (const std::uint32_t side : {0u, 1u}) {
        Printf(side == 0 ? "\n  P-DRIVE  :   " : "\n  N-DRIVE  :   ");
        // The data pads' code fills the first two columns and the address pads' code the next two.
        for (const std::uint32_t code : {d, d, a, a}) {
            PrintDriveCell(code, side);
        }
    }
}

// Nibbles 9 to 14 give 0 and 15 gives 1. With edgeWraps a smaller nibble wraps in unsigned
// arithmetic before the division, so 8 gives 715827882, which still fits an int.
int CMcConsoleScreens::YclkEdge(std::uint32_t word) const
{
    const std::uint32_t n = Bits(word, 3, 0);
    if (m_layout.edgeWraps || n >= 9) {
        return static_cast<int>((n - 9u) / 6u);
    }
    return 0;
}

void CMcConsoleScreens::PrintYclkEdges()
{
    const std::uint32_t w = Read(kMcSeqWrCtlD0);
    const std::uint32_t framing = Read(m_layout.yclkFramingRegister);
    // On GDDR3 the base is 4 with bit 8 clear and 0 with it set; the other types use 2.
    const std::uint32_t b = IsType("GDDR3") ? 4 - 4 * Bits(w, 8, 8) : 2;
    const auto edge = [this](std::size_t column) {
        return YclkEdge(m_port.ToolReadIoDebug(kEdgeWords[column]));
    };
    Printf("\n  YCLK Edge:   ");
    // The framing nibble is halved rounding up. A write nibble of 3 and a framing nibble of 2 give
    // 2 * (3 + 1) + 2, printed as "+10".
    Printf("%02d+%02d     ", edge(0),
           static_cast<int>(
               2 * (Bits(w, 3, 0) + (Bits(Read(kMcSeqTxframingByte0D0), 3, 0) + 1) / 2) + 2));
    // Bit 3 of the framing word weighs 4 and its low two bits weigh 1 and 2. With b = 2, bit 3
    // set, a write nibble of 1 and low bits of 1, the sum is 2 + 2 * 6 + 2 = 16.
    Printf("%02d+%02d     ", edge(1),
           static_cast<int>(
               b + 2 * (4 * Bits(framing, 3, 3) + Bits(w, 7, 4) + Bits(framing, 1, 0)) + 2));
    Printf("%02d        ", edge(2));
    Printf("%02d        ", edge(3));
    Printf("%02d   (1/4 HCLK)", edge(4));
}

void CMcConsoleScreens::PrintDelays()
{
    pravik::mc::PrintWriteDelayLine(m_port, Facts().typeName, StrobeMode());
    // GDDR5 outside strobe mode ends with the write line and has no read delay row.
    if (IsGddr5() && !StrobeMode()) {
        return;
    }
    const auto low = [this](std::uint32_t index) {
        return Bits(m_port.ToolReadIoDebug(index), 7, 0);
    };
    Printf("\n  READ  DLY:   0x%02x      ", low(kMcIoDebugDqRxphaseD0));
    PrintReadTrainingCell();
    Printf("0x%02x", low(kMcIoDebugEdcRxphaseD0));
}

void CMcConsoleScreens::PrintDramPads()
{
    const McConsoleFacts& facts = Facts();
    pravik::mc::PrintDramPadLines(facts.typeName, facts.modeRegister1, facts.rankBit,
                                  Read(kMcSeqReserveM), m_port.ToolReadIoDebug(kSecondDeviceWord));
}

void CMcConsoleScreens::PrintDramVref()
{
    const bool strobe = StrobeMode();
    // The strobe word is fetched just in strobe mode; the 0 passed otherwise is not looked at by
    // PrintDramVrefLine.
    pravik::mc::PrintDramVrefLine(strobe, strobe ? StrobeVrefWord() : 0, Read(kMcSeqMisc4));
}

bool CMcConsoleScreens::Gddr5Functions(std::uint32_t code, std::uint32_t* out, std::int32_t* params,
                                       std::size_t textBytes)
{
    // The shared handler sees each code first. An engaged result, even false, ends the call, so a
    // case in the switch below runs just for codes that handler leaves unanswered.
    if (const std::optional<bool> done = pravik::mc::RunPortGddr5Function(
            m_port, code, out, params,
            [this](std::uint32_t kind, const std::int32_t* values) {
                return SetChannelOffsets(kind, values);
            },
            m_layout.dramVrefSwitch)) {
        return *done;
    }
    switch (code) {
    case 1:
    case 2:
        // Codes 1 and 2 both set bit 26 and keep the rest of the register. They touch neither out
        // nor params, which lets the temperature report pass null for both.
        WriteBits(kMcSeqMisc7, 26, 26, 1);
        return true;
    case 5:
    case 16:
        // Here out is an input: the selector is read from *out. Code 5 picks unit 0 and code 16
        // picks unit 1.
        return out != nullptr && PrintEdcTestSummary(code == 5 ? 0 : 1, *out);
    case 10:
        return PrintChannelOffsets();
    case 11:
        return pravik::mc::WriteFrameLog(m_port, Control(), LogLayout());
    case 12:
        return pravik::mc::WritePhaseLog(m_port, Control(), LogLayout());
    case 13:
        return pravik::mc::WriteTrainingLog(m_port, Control(), LogLayout());
    case 14:
        return ReportDramTemperature();
    case 17:
        return ReportUcodeVersion(out, params, textBytes);
    case 20:
        return out != nullptr && ListGddr5Registers(out);
    case 24:
        return PrintGddr5Information();
    default:
        return false;
    }
}

// A register whose name the register table does not hold prints "not found" (no value is
// stored).
bool CMcConsoleScreens::ListGddr5Registers(std::uint32_t* out)
{
    if (!IsGddr5()) {
        Printf("MCGLIST is for GDDR5 only\n");
        pravik::mc::FlushConsole();
        return false;
    }
    // Each register found overwrites *out, so it ends with the value of the last one found. If
    // none is found it stays as the caller left it, and the call still returns true.
    for (const McListedRegister& row : m_port.ReadGddr5InitList()) {
        if (!row.found) {
            Printf(" %s, %s, not found\n", row.name.c_str(), row.tag.c_str());
            continue;
        }
        *out = row.value;
        Printf(" %s, %s, 0x%08X\n", row.name.c_str(), row.tag.c_str(), row.value);
    }
    pravik::mc::FlushConsole();
    return true;
}

// The frame buffer's start is kept around the replay pulse before the readout.
bool CMcConsoleScreens::ReportDramTemperature()
{
    if (!IsGddr5()) {
        return false;
    }
    // The results of these three steps are dropped; the family's readout alone decides what is
    // returned. The readout comes last, after the pulse and the second command.
    MiscFunctions(1, nullptr, nullptr);
    Gddr5Functions(1, nullptr, nullptr, 0);
    MiscFunctions(2, nullptr, nullptr);
    return LogDramTemperatures();
}

// The host is built afresh for each call and its callables capture this object. Strobe mode,
// memory type and channel count for the tuning menu are therefore read when the menu starts, not
// when the host is made.
bool CMcConsoleScreens::MiscFunctions(std::uint32_t code, std::uint32_t* out, const char* text)
{
    const pravik::mc::MiscFunctionHost host = {
        m_port,
        FrameBuffer(),
        Control(),
        [this] { PulseDisplayControllers(); },
        [this](bool enable) { m_port.SetDisplayFetch(enable); },
        [this] { return PrintFaStatus(); },
        [this](const char* program) {
            return pravik::mc::RunTuningMenu(
                m_menuSeams, {IsGddr5() && !StrobeMode(), m_port.ToolChannelCount()}, program,
                Control());
        },
        [this] { return ConfigurationField(); },
        false,
        m_layout.statusFields,
        m_layout.scramblingNeedsSave};
    return pravik::mc::RunMiscFunction(host, code, out, text);
}

bool CMcConsoleScreens::SaveRestoreFrameBuffer(std::int8_t op)
{
    return SaveRestoreFrameBufferStart(
        op, FrameBuffer(), Control(),
        {[this] { SaveFrameBufferArea(); }, [this] { RestoreFrameBufferArea(); },
         [this] { PulseDisplayControllers(); }});
}

// Every MCD is selected before the offsets and counts are read, and the selection is not put back
// here, so a caller that needs another one must set it again. On failure the text keeps the offset
// fields already added.
bool CMcConsoleScreens::AppendEdcSummaryCounts(std::string& text)
{
    m_port.ToolSelectAllMcds();
    text += pravik::mc::EdcOffsetFields(pravik::mc::ReadChannelOffsets(m_port));
    // The count line is worked out from both clock members, so they are brought up to date first.
    RefreshClocks();
    if (!pravik::mc::AppendEdcLineCounts(m_port, text, m_memoryClock, m_engineClock)) {
        pravik::mc::PrintConsole(text);
        return false;
    }
    return true;
}

bool CMcConsoleScreens::IsType(const char* name) const
{
    return Facts().typeName == name;
}

bool CMcConsoleScreens::IsGddr5() const
{
    return IsType("GDDR5");
}

bool CMcConsoleScreens::StrobeMode() const
{
    return Facts().strobeMode != 0;
}

std::uint32_t CMcConsoleScreens::Read(std::uint32_t reg)
{
    return m_port.ToolRead(reg);
}

void CMcConsoleScreens::Write(std::uint32_t reg, std::uint32_t value)
{
    m_port.ToolWrite(reg, value);
}

// This is a read followed by a write of the whole register, so a change made by someone else
// between the two accesses is overwritten.
void CMcConsoleScreens::WriteBits(std::uint32_t reg, unsigned high, unsigned low,
                                  std::uint32_t value)
{
    Write(reg, WithBits(Read(reg), high, low, value));
}

void CMcConsoleScreens::RefreshClocks()
{
    CGraphicsDevice* device = m_port.ToolDevice();
    if (CClockControl* clocks = device != nullptr ? device->GetClockControl() : nullptr) {
        clocks->GetClocks(&m_engineClock, &m_memoryClock, ClockGetFlags{1});
    }
    // Runs even when no clock control was found; the port then receives the last known clocks, or
    // 0 if none were ever read.
    m_port.StoreClocks(m_engineClock, m_memoryClock);
}

// Addresses are cut to 32 bits for the port, so this access covers the first 4 GB. The callables
// hold this object and must not outlive it.
FrameBufferAccess CMcConsoleScreens::FrameBuffer()
{
    return {[this](std::uint64_t address) {
                return m_port.ReadFB32(static_cast<std::uint32_t>(address));
            },
            [this](std::uint64_t address, std::uint32_t word) {
                m_port.WriteFB32(static_cast<std::uint32_t>(address), word);
            }};
}

// All controllers are set before the one wait and cleared after it, so they share a single pulse
// instead of taking turns. Each write replaces the whole register with 1 or 0.
void CMcConsoleScreens::PulseDisplayControllers()
{
    for (const std::uint32_t reg : kDisplayControllers) {
        Write(reg, 1);
    }
    m_port.ToolDelay(kPulseMicroseconds);
    for (const std::uint32_t reg : kDisplayControllers) {
        Write(reg, 0);
    }
}
