#include "pravik/families/shared/mc/mc_training_logs.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/platform/files.h"

using namespace pravik::mc::sorlen_regs;

namespace pravik::mc {
namespace {

constexpr std::uint32_t kEdcMonitorIds = 0xA291A291;
constexpr std::uint32_t kTwedcError = 0x1F;
constexpr std::uint64_t kMaximumTestLogBytes = 64 * 1024 * 1024;

OffsetField FieldAt(std::uint32_t value, unsigned valid, unsigned sign, unsigned high, unsigned low)
{
    return {Bits(value, valid, valid) != 0, Bits(value, sign, sign) != 0, Bits(value, high, low)};
}

OffsetField DqField(std::uint32_t word, unsigned sign, unsigned high, unsigned low)
{
    return {true, Bits(word, sign, sign) != 0, Bits(word, high, low)};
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

// The rows of the frame log: a register by dword index, or none for an empty line.
struct FrameRow {
    std::uint32_t reg;
    const char* name;
};

const FrameRow kFrameRows[] = {
    {0xA67, "MC_SEQ_RXFRAMING_BYTE0_D0"}, {0xA68, "MC_SEQ_RXFRAMING_BYTE1_D0"},
    {0xA69, "MC_SEQ_RXFRAMING_BYTE2_D0"}, {0xA6A, "MC_SEQ_RXFRAMING_BYTE3_D0"},
    {0xA6B, "MC_SEQ_RXFRAMING_DBI_D0"},   {0xA6C, "MC_SEQ_RXFRAMING_EDC_D0"},
    {0xA2D, "MC_SEQ_RD_CTL_D0"},          {0xA6D, "MC_SEQ_RXFRAMING_BYTE0_D1"},
    {0xA6E, "MC_SEQ_RXFRAMING_BYTE1_D1"}, {0xA6F, "MC_SEQ_RXFRAMING_BYTE2_D1"},
    {0xA70, "MC_SEQ_RXFRAMING_BYTE3_D1"}, {0xA71, "MC_SEQ_RXFRAMING_DBI_D1"},
    {0xA72, "MC_SEQ_RXFRAMING_EDC_D1"},   {0xA2E, "MC_SEQ_RD_CTL_D1"},
    {0xA2B, "MC_SEQ_MISC_TIMING2"},       {0, nullptr},
    {0xA58, "MC_SEQ_TXFRAMING_BYTE0_D0"}, {0xA59, "MC_SEQ_TXFRAMING_BYTE1_D0"},
    {0xA5A, "MC_SEQ_TXFRAMING_BYTE2_D0"}, {0xA5B, "MC_SEQ_TXFRAMING_BYTE3_D0"},
    {0xA5C, "MC_SEQ_TXFRAMING_DBI_D0"},   {0xA5E, "MC_SEQ_TXFRAMING_EDC_D0"},
    {0xA5D, "MC_SEQ_TXFRAMING_FCK_D0"},   {0xA2F, "MC_SEQ_WR_CTL_D0"},
    {0xA60, "MC_SEQ_TXFRAMING_BYTE0_D1"}, {0xA61, "MC_SEQ_TXFRAMING_BYTE1_D1"},
    {0xA62, "MC_SEQ_TXFRAMING_BYTE2_D1"}, {0xA63, "MC_SEQ_TXFRAMING_BYTE3_D1"},
    {0xA64, "MC_SEQ_TXFRAMING_DBI_D1"},   {0xA66, "MC_SEQ_TXFRAMING_EDC_D1"},
    {0xA65, "MC_SEQ_TXFRAMING_FCK_D1"},   {0xA30, "MC_SEQ_WR_CTL_D1"},
};

// A line of the phase or training log: its format's label and the words it shows.
struct WordLine {
    const char* label;
    std::initializer_list<std::uint32_t> words;
};

const WordLine kPhaseLines[] = {
    {"RX_DQL_D0=                ", {0x100, 0x101, 0x102, 0x103}},
    {"RX_DQH_D0=                ", {0x104, 0x105, 0x106, 0x107}},
    {"RX_DBI/EDC_D0=            ", {0x108, 0x109}},
    {"RX_DQL_D1=                ", {0x110, 0x111, 0x112, 0x113}},
    {"RX_DQH_D1=                ", {0x114, 0x115, 0x116, 0x117}},
    {"RX_DBI/EDC_D1=            ", {0x118, 0x119}},
    {"TX_DQL_D0=                ", {0x120, 0x121, 0x122, 0x123}},
    {"TX_DQH_D0=                ", {0x124, 0x125, 0x126, 0x127}},
    {"TX_DBI/TX_WCK/CK_D0=      ", {0x128, 0x12A, 0x12B}},
    {"TX_ADRL/ADRH/ACMD/CMD_D0= ", {0x12C, 0x12D, 0x12E, 0x12F}},
    {"TX_DQL_D1=                ", {0x130, 0x131, 0x132, 0x133}},
    {"TX_DQH_D1=                ", {0x134, 0x135, 0x136, 0x137}},
    {"TX_DBI/TX_WCK/CK_D1=      ", {0x138, 0x13A, 0x13B}},
    {"TX_ADRL/ADRH/ACMD/CMD_D1= ", {0x13C, 0x13D, 0x13E, 0x13F}},
};

const WordLine kTrainingWordLines[] = {
    {"INDEX 0x000= ", {0, 1, 2, 3}},
    {"INDEX 0x004= ", {4, 5, 6, 7}},
    {"INDEX 0x008= ", {8, 9, 10, 11}},
    {"INDEX 0x00C= ", {12, 13, 14, 15}},
};

const WordLine kTrainingRegisterLines[] = {
    {"MC_IO_PAD_CNTL_D0/1= ", {0xA74, 0xA75}},
    {"MC_SEQ_MISC5/6/7/8 = ", {0xA95, 0xA96, 0xA99, 0xA5F}},
    {"MC_SEQ_RESERVE_0_S = ", {0xA1E}},
    {"MC_SEQ_CG= ", {0xA9A}},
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

bool WriteLogFile(const char* name, const std::string& text, const char* control)
{
    std::string error;
    if (!platform::WriteWholeFile(name, text, &error)) {
        CToolLog::Instance()->Error << control << " - cannot write " << name << " : " << error
                                    << std::endl;
        return false;
    }
    return true;
}

namespace {

// Creates the log empty, so that a log that cannot be written reads no register.
bool CreateLog(const char* name, const char* control)
{
    return WriteLogFile(name, std::string(), control);
}

}  // namespace

std::string UcodeIdText(std::uint32_t id)
{
    std::string text = "================ Ucode ID =========\n";
    Appendf(text, "Family ID        =        0x%x\n", (id >> 12) & 0xFF0);
    Appendf(text, "Major revision ID=         %0.2f\n",
            static_cast<double>(static_cast<float>(Bits(id, 15, 8)) / 100.0f));
    Appendf(text, "Minor revision ID=            %d\n", static_cast<int>(Bits(id, 7, 4)));
    Appendf(text, "Configuration ID =          0x%x\n", Bits(id, 3, 0));
    return text;
}

void Appendf(std::string& text, const char* format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    text += buffer;
}

void PrintConsole(const std::string& text)
{
    std::fputs(text.c_str(), Console().output);
    pravik::mc::FlushConsole();
}

ChannelOffsets ReadChannelOffsets(CMcToolPort& port, PadOffset pads)
{
    const std::uint32_t even = port.ToolReadIoDebug(kMcIoDebugOffsets);
    const bool ownOdd = Bits(even, 0, 0) != 0;
    const std::uint32_t odd = ownOdd ? port.ToolReadIoDebug(kMcIoDebugOddOffsets) : even;
    const std::uint32_t pads1 = port.ToolReadPadControl(1);
    const std::uint32_t pads0 = port.ToolReadPadControl(0);
    ChannelOffsets offsets;
    offsets[0] = {DqField(even, 10, 31, 24), FieldAt(pads1, 0, 1, 7, 2), DqField(even, 2, 23, 16),
                  FieldAt(pads1, 16, 17, 23, 18)};
    offsets[1] = {DqField(odd, 10, 31, 24), FieldAt(pads1, 8, 9, 15, 10), DqField(odd, 2, 23, 16),
                  FieldAt(pads0, 16, 17, 23, 18)};
    offsets[1].txDbi.valid = offsets[1].txDbi.valid && ownOdd;
    offsets[1].rxDbi.valid = offsets[1].rxDbi.valid && ownOdd;
    if (pads == PadOffset::kDqRx) {
        for (SubChannelOffsets& half : offsets) {
            std::swap(half.txDbi, half.rxDq);
        }
    }
    return offsets;
}

std::string ChannelOffsetTable(CMcToolPort& port)
{
    const std::uint32_t remap = port.ToolRead(kMcSharedChremap);
    std::vector<std::uint32_t> channels;
    for (std::uint32_t i = 0; i < port.ToolChannelCount(); ++i) {
        channels.push_back(Bits(remap, 3 * i + 2, 3 * i));
    }
    return ChannelOffsetTable(port, channels,
                              [&port](std::uint32_t entry) { port.ToolSelectMcd(entry >> 1); });
}

std::string ChannelOffsetTable(CMcToolPort& port, std::span<const std::uint32_t> channels,
                               const std::function<void(std::uint32_t)>& select, PadOffset pads)
{
    std::string rows[5];
    {
        const CMcToolSelection selection(port);
        for (std::uint32_t i = 0; i < channels.size(); ++i) {
            select(channels[i]);
            const SubChannelOffsets offsets = ReadChannelOffsets(port, pads)[channels[i] & 1];
            Appendf(rows[0], "   CH%u", i);
            rows[1] += ConsoleCell(offsets.txDq);
            rows[2] += ConsoleCell(offsets.txDbi);
            rows[3] += ConsoleCell(offsets.rxDq);
            rows[4] += ConsoleCell(offsets.rxDbi);
        }
    }
    return std::string(8, ' ') + rows[0] + "\n\nDQTX:   " + rows[1] + "\nDBITX:  " + rows[2] +
           "\nDQRX:   " + rows[3] + "\nDBIRX:  " + rows[4] + "\n\n";
}

std::string FaStatusReport(CMcToolPort& port, bool* ok)
{
    const std::uint32_t mcds = port.ToolChannelCount() / 2;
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
    return text + "\n" + FaStatusChecks(port, mcds, ok);
}

std::string FaStatusHead(const FaStatusColumns& columns)
{
    std::string text(29, ' ');
    for (std::uint32_t i = 0; i < columns.mccs; ++i) {
        Appendf(text, "MCC%u       ", i);
    }
    text += "\n" + std::string(29, ' ');
    for (std::uint32_t k = 0; k < columns.groups; ++k) {
        if (columns.triples) {
            Appendf(text, "%c0/%c1/%c2     ", 'A' + k, 'A' + k, 'A' + k);
        } else {
            Appendf(text, "%c0/%c1      ", 'A' + k, 'A' + k);
        }
    }
    text += "\n" + std::string(29, '=');
    for (std::uint32_t k = 0; k < columns.ruleColumns; ++k) {
        text += "===========";
    }
    return text;
}

std::string FaStatusChecks(CMcToolPort& port, std::uint32_t mcds, bool* ok)
{
    std::string failures;
    *ok = true;
    const CMcToolSelection selection(port);
    std::string text = "WEDC Training (TWEDC):    ";
    for (std::uint32_t m = 0; m < mcds; ++m) {
        port.ToolSelectMcd(m);
        const std::uint32_t twedc = Bits(port.ToolRead(kMcSeqMiscTiming2), 20, 16);
        Appendf(text, "0x%08x ", twedc);
        if (twedc == kTwedcError) {
            Appendf(failures, "%c0 %c1 ", 'A' + m, 'A' + m);
            *ok = false;
        }
    }
    text += "\nMC_SEQ_CNTL.CHANNEL_DIS:   ";
    for (std::uint32_t m = 0; m < mcds; ++m) {
        port.ToolSelectMcd(m);
        const std::uint32_t control = port.ToolRead(kMcSeqCntl);
        Appendf(text, "0x%01x/0x%01x    ", Bits(control, 8, 8), Bits(control, 9, 9));
        for (const unsigned sub : {0u, 1u}) {
            if (Bits(control, 8 + sub, 8 + sub) != 0) {
                Appendf(failures, "%c%u ", 'A' + m, sub);
                *ok = false;
            }
        }
    }
    text += "\n\n";
    if (!*ok) {
        Appendf(text, "FA Stat error detected in channels: %s\n\n", failures.c_str());
    }
    return text;
}

std::string EdcLineHeader(std::uint32_t channels, const char* column)
{
    std::string text =
        "<txoffset_ch0>,<txoffset_ch1>,<dbitxoffset_ch0>,<dbitxoffset_ch1>,<rxoffset_ch0>,"
        "<rxoffset_ch1>,<dbirxoffset_ch0>,<dbirxoffset_ch1>,<# of failure in testid.log>,"
        "<underflow>,";
    for (std::uint32_t i = 0; i < channels; ++i) {
        Appendf(text, "<%s ch_%c%u>,", column, 'a' + i / 2, i & 1);
    }
    Appendf(text, "<%s total>\n", column);
    return text;
}

std::string EdcOffsetFields(const ChannelOffsets& offsets)
{
    std::string text;
    for (const auto member : {&SubChannelOffsets::txDq, &SubChannelOffsets::txDbi,
                              &SubChannelOffsets::rxDq, &SubChannelOffsets::rxDbi}) {
        text += EdcField(offsets[0].*member) + EdcField(offsets[1].*member);
    }
    return text;
}

bool AppendEdcLineCounts(CMcToolPort& port, std::string& text, std::uint32_t memoryClock,
                         std::uint32_t engineClock)
{
    Appendf(text, "%.0fm(%.0fe),", memoryClock / 100.0, engineClock / 100.0);
    const TestLogCounts counts = ReadTestToolLog();
    Appendf(text, "%d,%d,", static_cast<int>(counts.fails), static_cast<int>(counts.underflows));
    const std::uint32_t ids = port.ToolRead(kMcSeqPerfSeqCtl);
    if (ids != kEdcMonitorIds) {
        Appendf(text, "\n\nExpected value of MC_SEQ_PERF_SEQ_CTL is 0xa291a291 but got 0x%08x\n\n",
                ids);
        return false;
    }
    return true;
}

TestLogCounts ReadTestToolLog()
{
    std::string content;
    std::string error;
    if (!platform::ReadWholeFile("testid.log", kMaximumTestLogBytes, &content, &error)) {
        return {};
    }
    return CountTestLog(content);
}

bool WriteFrameLog(CMcToolPort& port, const char* control, const McLogLayout& layout)
{
    if (!CreateLog("mcframe.log", control)) {
        return false;
    }
    std::string text = std::string(29, ' ');
    for (std::uint32_t m = 0; m < layout.headerMcds; ++m) {
        Appendf(text, m == 0 ? "MCD%u" : "       MCD%u", m);
    }
    text += "\n";
    {
        const CMcToolSelection selection(port);
        const auto row = [&](const char* name, const auto& read) {
            Appendf(text, "%-25s", name);
            for (std::uint32_t m = 0; m < layout.mcds; ++m) {
                port.ToolSelectMcd(m);
                Appendf(text, " 0x%08X", read());
            }
            text += "\n";
        };
        for (const FrameRow& frame : kFrameRows) {
            if (frame.name == nullptr) {
                text += "\n";
            } else {
                row(frame.name, [&] { return port.ToolRead(frame.reg); });
            }
        }
        row("TRAINING FLAG            ", [&] { return Bits(port.ToolRead(kMcSeqMisc0), 23, 16); });
        row("WCK_D0 training          ",
            [&] { return port.ToolReadIoDebug(kMcIoDebugWckTxphaseD0); });
        row("WCK_D1 training          ",
            [&] { return port.ToolReadIoDebug(kMcIoDebugWckTxphaseD1); });
    }
    return WriteLogFile("mcframe.log", text, control);
}

bool WritePhaseLog(CMcToolPort& port, const char* control, const McLogLayout& layout)
{
    if (!CreateLog("mcphase.log", control)) {
        return false;
    }
    std::string text;
    {
        const CMcToolSelection selection(port);
        for (std::uint32_t m = 0; m < layout.mcds; ++m) {
            port.ToolSelectMcd(m);
            Appendf(text, "=========================PHASE = MCD%u\n", m);
            for (const WordLine& line : kPhaseLines) {
                AppendWordLine(text, line,
                               [&port](std::uint32_t word) { return port.ToolReadIoDebug(word); });
            }
        }
    }
    return WriteLogFile("mcphase.log", text, control);
}

bool WriteTrainingLog(CMcToolPort& port, const char* control, const McLogLayout& layout)
{
    if (!CreateLog("mctrainf.log", control)) {
        return false;
    }
    std::string text;
    {
        const CMcToolSelection selection(port);
        for (std::uint32_t m = 0; m < layout.mcds; ++m) {
            port.ToolSelectMcd(m);
            Appendf(text, "=========================TRAIN MISC = MCD%u\n", m);
            for (const WordLine& line : kTrainingWordLines) {
                AppendWordLine(text, line,
                               [&port](std::uint32_t word) { return port.ToolReadIoDebug(word); });
            }
            for (const WordLine& line : kTrainingRegisterLines) {
                AppendWordLine(text, line,
                               [&port](std::uint32_t reg) { return port.ToolRead(reg); });
            }
        }
    }
    text += UcodeIdText(port.ToolReadIoDebug(kMcIoDebugUcodeVersion));
    return WriteLogFile("mctrainf.log", text, control);
}

}  // namespace pravik::mc
