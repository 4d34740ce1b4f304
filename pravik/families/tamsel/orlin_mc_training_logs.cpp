// The memory controller's training reports: the FA status check and the channel offsets on the
// console, the EDC counter line, and the frame, phase and training log files.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "pravik/base/tool_log.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/test_tool_log.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"
#include "pravik/platform/files.h"

using namespace orlin_mc;

namespace {

constexpr std::uint32_t kEdcCountEven = 2552;
constexpr std::uint32_t kEdcCountOdd = 2553;
constexpr std::uint32_t kSeqMiscTiming2 = 2603;
constexpr std::uint32_t kPadControlD0 = 2676;
constexpr std::uint32_t kOddOffsetWord = 9;
constexpr std::uint32_t kTwedcError = 31;
constexpr std::uint64_t kMaximumTestLogBytes = 64 * 1024 * 1024;
constexpr std::uint32_t kWckTxPhaseD0 = 298;
constexpr std::uint32_t kWckTxPhaseD1 = 314;

using OffsetField = COrlinMcControl::OffsetField;
using SubChannelOffsets = COrlinMcControl::SubChannelOffsets;

OffsetField FieldAt(std::uint32_t value, unsigned valid, unsigned sign, unsigned high, unsigned low)
{
    return {Bits(value, valid, valid) != 0, Bits(value, sign, sign) != 0, Bits(value, high, low)};
}

OffsetField DqField(std::uint32_t word, unsigned sign, unsigned high, unsigned low)
{
    return {true, Bits(word, sign, sign) != 0, Bits(word, high, low)};
}

void Appendf(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

void Appendf(std::string& text, const char* format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    text += buffer;
}

std::string EdcField(const OffsetField& field)
{
    std::string text;
    if (!field.valid) {
        text = "N/A";
    } else {
        Appendf(text, field.positive ? "0x%x" : "-0x%x", field.magnitude);
    }
    return text + ",";
}

std::string ConsoleCell(const OffsetField& field)
{
    std::string text;
    if (!field.valid) {
        text = "   N/A";
    } else {
        Appendf(text, field.positive ? "  0x%02x" : " -0x%02x", field.magnitude);
    }
    return text;
}

void Print(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// The rows of the frame log: a register by dword index, or 0 for an empty line.
struct FrameRow {
    std::uint32_t reg;
    const char* name;
};

const FrameRow kFrameRows[] = {
    {2663, "MC_SEQ_RXFRAMING_BYTE0_D0"}, {2664, "MC_SEQ_RXFRAMING_BYTE1_D0"},
    {2665, "MC_SEQ_RXFRAMING_BYTE2_D0"}, {2666, "MC_SEQ_RXFRAMING_BYTE3_D0"},
    {2667, "MC_SEQ_RXFRAMING_DBI_D0"},   {2668, "MC_SEQ_RXFRAMING_EDC_D0"},
    {2605, "MC_SEQ_RD_CTL_D0"},          {2669, "MC_SEQ_RXFRAMING_BYTE0_D1"},
    {2670, "MC_SEQ_RXFRAMING_BYTE1_D1"}, {2671, "MC_SEQ_RXFRAMING_BYTE2_D1"},
    {2672, "MC_SEQ_RXFRAMING_BYTE3_D1"}, {2673, "MC_SEQ_RXFRAMING_DBI_D1"},
    {2674, "MC_SEQ_RXFRAMING_EDC_D1"},   {2606, "MC_SEQ_RD_CTL_D1"},
    {2603, "MC_SEQ_MISC_TIMING2"},       {0, nullptr},
    {2648, "MC_SEQ_TXFRAMING_BYTE0_D0"}, {2649, "MC_SEQ_TXFRAMING_BYTE1_D0"},
    {2650, "MC_SEQ_TXFRAMING_BYTE2_D0"}, {2651, "MC_SEQ_TXFRAMING_BYTE3_D0"},
    {2652, "MC_SEQ_TXFRAMING_DBI_D0"},   {2654, "MC_SEQ_TXFRAMING_EDC_D0"},
    {2653, "MC_SEQ_TXFRAMING_FCK_D0"},   {2607, "MC_SEQ_WR_CTL_D0"},
    {2656, "MC_SEQ_TXFRAMING_BYTE0_D1"}, {2657, "MC_SEQ_TXFRAMING_BYTE1_D1"},
    {2658, "MC_SEQ_TXFRAMING_BYTE2_D1"}, {2659, "MC_SEQ_TXFRAMING_BYTE3_D1"},
    {2660, "MC_SEQ_TXFRAMING_DBI_D1"},   {2662, "MC_SEQ_TXFRAMING_EDC_D1"},
    {2661, "MC_SEQ_TXFRAMING_FCK_D1"},   {2608, "MC_SEQ_WR_CTL_D1"},
};

// A line of the phase or training log: its format's label and the training words it shows.
struct WordLine {
    const char* label;
    std::initializer_list<std::uint32_t> words;
};

const WordLine kPhaseLines[] = {
    {"RX_DQL_D0=                ", {256, 257, 258, 259}},
    {"RX_DQH_D0=                ", {260, 261, 262, 263}},
    {"RX_DBI/EDC_D0=            ", {264, 265}},
    {"RX_DQL_D1=                ", {272, 273, 274, 275}},
    {"RX_DQH_D1=                ", {276, 277, 278, 279}},
    {"RX_DBI/EDC_D1=            ", {280, 281}},
    {"TX_DQL_D0=                ", {288, 289, 290, 291}},
    {"TX_DQH_D0=                ", {292, 293, 294, 295}},
    {"TX_DBI/TX_WCK/CK_D0=      ", {296, 298, 299}},
    {"TX_ADRL/ADRH/ACMD/CMD_D0= ", {300, 301, 302, 303}},
    {"TX_DQL_D1=                ", {304, 305, 306, 307}},
    {"TX_DQH_D1=                ", {308, 309, 310, 311}},
    {"TX_DBI/TX_WCK/CK_D1=      ", {312, 314, 315}},
    {"TX_ADRL/ADRH/ACMD/CMD_D1= ", {316, 317, 318, 319}},
};

const WordLine kTrainingWordLines[] = {
    {"INDEX 0x000= ", {0, 1, 2, 3}},
    {"INDEX 0x004= ", {4, 5, 6, 7}},
    {"INDEX 0x008= ", {8, 9, 10, 11}},
    {"INDEX 0x00C= ", {12, 13, 14, 15}},
};

const WordLine kTrainingRegisterLines[] = {
    {"MC_IO_PAD_CNTL_D0/1= ", {2676, 2677}},
    {"MC_SEQ_MISC5/6/7/8 = ", {2709, 2710, 2713, 2655}},
    {"MC_SEQ_RESERVE_0_S = ", {2590}},
    {"MC_SEQ_CG= ", {2714}},
};

// Values in " 0x%08X" after the label, the first without its blank.
template <class Read>
void AppendWordLine(std::string& text, const WordLine& line, Read read)
{
    text += line.label;
    const char* separator = "";
    for (const std::uint32_t word : line.words) {
        Appendf(text, "%s0x%08X", separator, read(word));
        separator = " ";
    }
    text += "\n";
}

}  // namespace

void COrlinMcControl::SelectReportMcd(std::uint32_t mcd)
{
    SelectMcd(mcd);
    m_pDevice->MMRegRead32(kTileSelect);
}

COrlinMcControl::ChannelOffsets COrlinMcControl::ReadChannelOffsets()
{
    const std::uint32_t even = ReadIoDebug(kOffsetWord);
    const bool ownOdd = Bits(even, 0, 0) != 0;
    const std::uint32_t odd = ownOdd ? ReadIoDebug(kOddOffsetWord) : even;
    const std::uint32_t pads1 = m_pDevice->MMRegRead32(kPadControlD1);
    const std::uint32_t pads0 = m_pDevice->MMRegRead32(kPadControlD0);
    ChannelOffsets offsets;
    offsets[0] = {DqField(even, 10, 31, 24), FieldAt(pads1, 0, 1, 7, 2), DqField(even, 2, 23, 16),
                  FieldAt(pads1, 16, 17, 23, 18)};
    offsets[1] = {DqField(odd, 10, 31, 24), FieldAt(pads1, 8, 9, 15, 10), DqField(odd, 2, 23, 16),
                  FieldAt(pads0, 16, 17, 23, 18)};
    offsets[1].txDbi.valid = offsets[1].txDbi.valid && ownOdd;
    offsets[1].rxDbi.valid = offsets[1].rxDbi.valid && ownOdd;
    return offsets;
}

bool COrlinMcControl::ReportFAStatus()
{
    std::string failures;
    bool ok = true;
    const std::uint32_t mcds = GetChannelCount() / 2;
    SaveSelection();
    std::string text(29, ' ');
    for (std::uint32_t m = 0; m < mcds; ++m) {
        Appendf(text, "MCD%u       ", m);
    }
    text += "\n" + std::string(29, ' ');
    for (std::uint32_t m = 0; m < mcds; ++m) {
        Appendf(text, "%c0/%c1      ", 'A' + m, 'A' + m);
    }
    text += "\n" + std::string(29, '=');
    for (std::uint32_t m = 0; m < mcds; ++m) {
        text += "===========";
    }
    text += "\nWEDC Training (TWEDC):    ";
    for (std::uint32_t m = 0; m < mcds; ++m) {
        SelectReportMcd(m);
        const std::uint32_t twedc = Bits(m_pDevice->MMRegRead32(kSeqMiscTiming2), 20, 16);
        Appendf(text, "0x%08x ", twedc);
        if (twedc == kTwedcError) {
            Appendf(failures, "%c0 %c1 ", 'A' + m, 'A' + m);
            ok = false;
        }
    }
    text += "\nMC_SEQ_CNTL.CHANNEL_DIS:   ";
    for (std::uint32_t m = 0; m < mcds; ++m) {
        SelectReportMcd(m);
        const std::uint32_t control = m_pDevice->MMRegRead32(kSeqControl);
        Appendf(text, "0x%01x/0x%01x    ", Bits(control, 8, 8), Bits(control, 9, 9));
        for (const unsigned sub : {0u, 1u}) {
            if (Bits(control, 8 + sub, 8 + sub) != 0) {
                Appendf(failures, "%c%u ", 'A' + m, sub);
                ok = false;
            }
        }
    }
    text += "\n\n";
    if (!ok) {
        Appendf(text, "FA Stat error detected in channels: %s\n\n", failures.c_str());
    }
    Print(text);
    RestoreSelection();
    return ok;
}

void COrlinMcControl::ReportEDCCounters(const std::uint32_t* header)
{
    const std::uint32_t channels = GetChannelCount();
    std::string text;
    if (header != nullptr && *header == 0) {
        text =
            "<txoffset_ch0>,<txoffset_ch1>,<dbitxoffset_ch0>,<dbitxoffset_ch1>,<rxoffset_ch0>,"
            "<rxoffset_ch1>,<dbirxoffset_ch0>,<dbirxoffset_ch1>,<# of failure in testid.log>,"
            "<underflow>,";
        for (std::uint32_t i = 0; i < channels; ++i) {
            Appendf(text, "<edcerrcnt ch_%c%u>,", 'a' + i / 2, i & 1);
        }
        text += "<edcerrcnt total>\n";
    }
    SaveSelection();
    SelectAllMcds();
    m_pDevice->MMRegRead32(kTileSelect);
    const ChannelOffsets offsets = ReadChannelOffsets();
    for (const auto member : {&SubChannelOffsets::txDq, &SubChannelOffsets::txDbi,
                              &SubChannelOffsets::rxDq, &SubChannelOffsets::rxDbi}) {
        text += EdcField(offsets[0].*member) + EdcField(offsets[1].*member);
    }
    if (CClockControl* clocks = m_pDevice->GetClockControl()) {
        clocks->GetClocks(&m_engineClock, &m_memoryClock, ClockGetFlags{1});
    }
    Appendf(text, "%.0fm(%.0fe),", m_memoryClock / 100.0, m_engineClock / 100.0);
    const TestLogCounts counts = ReadTestLog();
    Appendf(text, "%u,%u,", counts.fails, counts.underflows);
    const std::uint32_t remap = m_pDevice->MMRegRead32(kSharedChannelRemap);
    std::uint32_t total = 0;
    for (std::uint32_t i = 0; i < channels; ++i) {
        const std::uint32_t entry = Bits(remap, 3 * i + 2, 3 * i);
        SelectReportMcd(entry >> 1);
        const std::uint32_t reg = (entry & 1) != 0 ? kEdcCountOdd : kEdcCountEven;
        Appendf(text, "%u,", m_pDevice->MMRegRead32(reg));
        total += m_pDevice->MMRegRead32(reg);
    }
    Appendf(text, "%u\n", total);
    Print(text);
    RestoreSelection();
}

// A missing log counts nothing.
TestLogCounts COrlinMcControl::ReadTestLog()
{
    std::string content;
    std::string error;
    if (!pravik::platform::ReadWholeFile("testid.log", kMaximumTestLogBytes, &content, &error)) {
        return {};
    }
    return CountTestLog(content);
}

bool COrlinMcControl::ShowChannelOffsets()
{
    const std::uint32_t channels = GetChannelCount();
    const std::uint32_t remap = m_pDevice->MMRegRead32(kSharedChannelRemap);
    SaveSelection();
    std::string rows[5];
    for (std::uint32_t i = 0; i < channels; ++i) {
        const std::uint32_t entry = Bits(remap, 3 * i + 2, 3 * i);
        SelectReportMcd(entry >> 1);
        const SubChannelOffsets offsets = ReadChannelOffsets()[entry & 1];
        Appendf(rows[0], "   CH%u", i);
        rows[1] += ConsoleCell(offsets.txDq);
        rows[2] += ConsoleCell(offsets.txDbi);
        rows[3] += ConsoleCell(offsets.rxDq);
        rows[4] += ConsoleCell(offsets.rxDbi);
    }
    RestoreSelection();
    Print(std::string(8, ' ') + rows[0] + "\n\nDQTX:   " + rows[1] + "\nDBITX:  " + rows[2] +
          "\nDQRX:   " + rows[3] + "\nDBIRX:  " + rows[4] + "\n\n");
    return true;
}

bool COrlinMcControl::WriteLog(const char* name, const std::string& text)
{
    std::string error;
    if (!pravik::platform::WriteWholeFile(name, text, &error)) {
        CToolLog::Instance()->Error << "COrlinMcControl - cannot write " << name << " : " << error
                                    << std::endl;
        return false;
    }
    return true;
}

bool COrlinMcControl::LogFrameRegisters()
{
    SaveSelection();
    std::string text = std::string(29, ' ') + "MCD0       MCD1       MCD2       MCD3\n";
    const auto row = [&](const char* name, const auto& read) {
        Appendf(text, "%-25s", name);
        for (std::uint32_t m = 0; m < kMcdCount; ++m) {
            SelectReportMcd(m);
            Appendf(text, " 0x%08X", read());
        }
        text += "\n";
    };
    for (const FrameRow& frame : kFrameRows) {
        if (frame.name == nullptr) {
            text += "\n";
        } else {
            row(frame.name, [&] { return m_pDevice->MMRegRead32(frame.reg); });
        }
    }
    row("TRAINING FLAG            ",
        [&] { return Bits(m_pDevice->MMRegRead32(kSeqMisc0), 23, 16); });
    row("WCK_D0 training          ", [&] { return ReadIoDebug(kWckTxPhaseD0); });
    row("WCK_D1 training          ", [&] { return ReadIoDebug(kWckTxPhaseD1); });
    RestoreSelection();
    return WriteLog("mcframe.log", text);
}

bool COrlinMcControl::LogPhaseRegisters()
{
    SaveSelection();
    std::string text;
    for (std::uint32_t m = 0; m < kMcdCount; ++m) {
        SelectReportMcd(m);
        Appendf(text, "=========================PHASE = MCD%u\n", m);
        for (const WordLine& line : kPhaseLines) {
            AppendWordLine(text, line, [this](std::uint32_t word) { return ReadIoDebug(word); });
        }
    }
    RestoreSelection();
    return WriteLog("mcphase.log", text);
}

bool COrlinMcControl::LogTrainingRegisters()
{
    SaveSelection();
    std::string text;
    for (std::uint32_t m = 0; m < kMcdCount; ++m) {
        SelectReportMcd(m);
        Appendf(text, "=========================TRAIN MISC = MCD%u\n", m);
        for (const WordLine& line : kTrainingWordLines) {
            AppendWordLine(text, line, [this](std::uint32_t word) { return ReadIoDebug(word); });
        }
        for (const WordLine& line : kTrainingRegisterLines) {
            AppendWordLine(text, line,
                           [this](std::uint32_t reg) { return m_pDevice->MMRegRead32(reg); });
        }
    }
    RestoreSelection();
    const std::uint32_t id = ReadIoDebug(kMicrocodeWord);
    text += "================ Ucode ID =========\n";
    Appendf(text, "Family ID        =        0x%x\n", (id >> 12) & 0xFF0);
    Appendf(text, "Major revision ID=         %0.2f\n",
            static_cast<double>(static_cast<float>(Bits(id, 15, 8)) / 100.0f));
    Appendf(text, "Minor revision ID=            %d\n", static_cast<int>(Bits(id, 7, 4)));
    Appendf(text, "Configuration ID =          0x%x\n", Bits(id, 3, 0));
    return WriteLog("mctrainf.log", text);
}
