#include "pravik/families/shared/mc/mc_training_logs.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/platform/files.h"

using namespace pravik::mc::sorlen_regs;

namespace pravik::mc {
namespace {

constexpr std::uint32_t kEdcMonitorIds = 0xA291A291;
constexpr std::uint32_t kTwedcError = 0x1F;
constexpr std::uint64_t kMaximumTestLogBytes = 64 * 1024 * 1024;

OffsetField FieldAt(std::uint32_t value, RegField valid, RegField sign, RegField magnitude)
{
    return {IsSet(value, valid), IsSet(value, sign), FieldOf(value, magnitude)};
}

OffsetField DqField(std::uint32_t word, RegField sign, RegField magnitude)
{
    return {true, IsSet(word, sign), FieldOf(word, magnitude)};
}

// The four words from the first on.
std::vector<std::uint32_t> FourWords(std::uint32_t first)
{
    return {first, first + 1, first + 2, first + 3};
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
    {kMcSeqRxframingByte0D0, "MC_SEQ_RXFRAMING_BYTE0_D0"},
    {kMcSeqRxframingByte1D0, "MC_SEQ_RXFRAMING_BYTE1_D0"},
    {kMcSeqRxframingByte2D0, "MC_SEQ_RXFRAMING_BYTE2_D0"},
    {kMcSeqRxframingByte3D0, "MC_SEQ_RXFRAMING_BYTE3_D0"},
    {kMcSeqRxframingDbiD0, "MC_SEQ_RXFRAMING_DBI_D0"},
    {kMcSeqRxframingEdcD0, "MC_SEQ_RXFRAMING_EDC_D0"},
    {kMcSeqRdCtlD0, "MC_SEQ_RD_CTL_D0"},
    {kMcSeqRxframingByte0D1, "MC_SEQ_RXFRAMING_BYTE0_D1"},
    {kMcSeqRxframingByte1D1, "MC_SEQ_RXFRAMING_BYTE1_D1"},
    {kMcSeqRxframingByte2D1, "MC_SEQ_RXFRAMING_BYTE2_D1"},
    {kMcSeqRxframingByte3D1, "MC_SEQ_RXFRAMING_BYTE3_D1"},
    {kMcSeqRxframingDbiD1, "MC_SEQ_RXFRAMING_DBI_D1"},
    {kMcSeqRxframingEdcD1, "MC_SEQ_RXFRAMING_EDC_D1"},
    {kMcSeqRdCtlD1, "MC_SEQ_RD_CTL_D1"},
    {kMcSeqMiscTiming2, "MC_SEQ_MISC_TIMING2"},
    {0, nullptr},
    {kMcSeqTxframingByte0D0, "MC_SEQ_TXFRAMING_BYTE0_D0"},
    {kMcSeqTxframingByte1D0, "MC_SEQ_TXFRAMING_BYTE1_D0"},
    {kMcSeqTxframingByte2D0, "MC_SEQ_TXFRAMING_BYTE2_D0"},
    {kMcSeqTxframingByte3D0, "MC_SEQ_TXFRAMING_BYTE3_D0"},
    {kMcSeqTxframingDbiD0, "MC_SEQ_TXFRAMING_DBI_D0"},
    {kMcSeqTxframingEdcD0, "MC_SEQ_TXFRAMING_EDC_D0"},
    {kMcSeqTxframingFckD0, "MC_SEQ_TXFRAMING_FCK_D0"},
    {kMcSeqWrCtlD0, "MC_SEQ_WR_CTL_D0"},
    {kMcSeqTxframingByte0D1, "MC_SEQ_TXFRAMING_BYTE0_D1"},
    {kMcSeqTxframingByte1D1, "MC_SEQ_TXFRAMING_BYTE1_D1"},
    {kMcSeqTxframingByte2D1, "MC_SEQ_TXFRAMING_BYTE2_D1"},
    {kMcSeqTxframingByte3D1, "MC_SEQ_TXFRAMING_BYTE3_D1"},
    {kMcSeqTxframingDbiD1, "MC_SEQ_TXFRAMING_DBI_D1"},
    {kMcSeqTxframingEdcD1, "MC_SEQ_TXFRAMING_EDC_D1"},
    {kMcSeqTxframingFckD1, "MC_SEQ_TXFRAMING_FCK_D1"},
    {kMcSeqWrCtlD1, "MC_SEQ_WR_CTL_D1"},
};

// A line of the phase or training log: its format's label and the words it shows.
struct WordLine {
    const char* label;
    std::vector<std::uint32_t> words;
};

// The D0 words, then the D1 words 0x10 further on; the DQ phases of the low bytes, then of the
// high ones.
const WordLine kPhaseLines[] = {
    {"RX_DQL_D0=                ", FourWords(kMcIoDebugDqRxphaseD0)},
    {"RX_DQH_D0=                ", FourWords(kMcIoDebugDqRxphaseD0 + 4)},
    {"RX_DBI/EDC_D0=            ", {kMcIoDebugDbiRxphaseD0, kMcIoDebugEdcRxphaseD0}},
    {"RX_DQL_D1=                ", FourWords(kMcIoDebugDqRxphaseD0 + kMcIoDebugD1)},
    {"RX_DQH_D1=                ", FourWords(kMcIoDebugDqRxphaseD0 + kMcIoDebugD1 + 4)},
    {"RX_DBI/EDC_D1=            ",
     {kMcIoDebugDbiRxphaseD0 + kMcIoDebugD1, kMcIoDebugEdcRxphaseD0 + kMcIoDebugD1}},
    {"TX_DQL_D0=                ", FourWords(kMcIoDebugDqTxphaseD0)},
    {"TX_DQH_D0=                ", FourWords(kMcIoDebugDqTxphaseD0 + 4)},
    {"TX_DBI/TX_WCK/CK_D0=      ",
     {kMcIoDebugDbiTxphaseD0, kMcIoDebugWckTxphaseD0, kMcIoDebugCkTxphaseD0}},
    {"TX_ADRL/ADRH/ACMD/CMD_D0= ", FourWords(kMcIoDebugAddrlTxphaseD0)},
    {"TX_DQL_D1=                ", FourWords(kMcIoDebugDqTxphaseD0 + kMcIoDebugD1)},
    {"TX_DQH_D1=                ", FourWords(kMcIoDebugDqTxphaseD0 + kMcIoDebugD1 + 4)},
    {"TX_DBI/TX_WCK/CK_D1=      ",
     {kMcIoDebugDbiTxphaseD0 + kMcIoDebugD1, kMcIoDebugWckTxphaseD1,
      kMcIoDebugCkTxphaseD0 + kMcIoDebugD1}},
    {"TX_ADRL/ADRH/ACMD/CMD_D1= ", FourWords(kMcIoDebugAddrlTxphaseD0 + kMcIoDebugD1)},
};

// The first sixteen words, by index.
const WordLine kTrainingWordLines[] = {
    {"INDEX 0x000= ", FourWords(kMcIoDebugUp0)},
    {"INDEX 0x004= ", FourWords(kMcIoDebugUp4)},
    {"INDEX 0x008= ", FourWords(kMcIoDebugUp8)},
    {"INDEX 0x00C= ", FourWords(kMcIoDebugUp8 + 4)},
};

const WordLine kTrainingRegisterLines[] = {
    {"MC_IO_PAD_CNTL_D0/1= ", {kMcIoPadCntlD0, kMcIoPadCntlD1}},
    {"MC_SEQ_MISC5/6/7/8 = ", {kMcSeqMisc5, kMcSeqMisc6, kMcSeqMisc7, kMcSeqMisc8}},
    {"MC_SEQ_RESERVE_0_S = ", {kMcSeqReserve0S}},
    {"MC_SEQ_CG= ", {kMcSeqCg}},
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
        Error() << control << " - cannot write " << name << " : " << error << std::endl;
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
    Appendf(text, "Family ID        =        0x%x\n",
            FieldOf(id, kMcIoDebugUcodeVersionFamily) << 4);
    Appendf(text, "Major revision ID=         %0.2f\n",
            static_cast<double>(static_cast<float>(FieldOf(id, kMcIoDebugUcodeVersionHundreds)) /
                                100.0f));
    Appendf(text, "Minor revision ID=            %d\n",
            static_cast<int>(FieldOf(id, kMcIoDebugUcodeVersionTens)));
    Appendf(text, "Configuration ID =          0x%x\n", FieldOf(id, kMcIoDebugUcodeVersionOnes));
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
    const bool ownOdd = IsSet(even, kMcIoDebugOffsetsOwn);
    const std::uint32_t odd = ownOdd ? port.ToolReadIoDebug(kMcIoDebugOddOffsets) : even;
    const std::uint32_t pads1 = port.ToolReadPadControl(1);
    const std::uint32_t pads0 = port.ToolReadPadControl(0);
    ChannelOffsets offsets;
    const auto txDq = [](std::uint32_t word) {
        return DqField(word, kMcIoDebugOffsetsTxSign, kMcIoDebugOffsetsTx);
    };
    const auto rxDq = [](std::uint32_t word) {
        return DqField(word, kMcIoDebugOffsetsRxSign, kMcIoDebugOffsetsRx);
    };
    const auto rxDbi = [](std::uint32_t control) {
        return FieldAt(control, kMcIoPadCntlRxDbiValid, kMcIoPadCntlRxDbiSign, kMcIoPadCntlRxDbi);
    };
    offsets[0] = {txDq(even),
                  FieldAt(pads1, kMcIoPadCntlD1EvenTxDbiValid, kMcIoPadCntlD1EvenTxDbiSign,
                          kMcIoPadCntlD1EvenTxDbi),
                  rxDq(even), rxDbi(pads1)};
    offsets[1] = {txDq(odd),
                  FieldAt(pads1, kMcIoPadCntlD1OddTxDbiValid, kMcIoPadCntlD1OddTxDbiSign,
                          kMcIoPadCntlD1OddTxDbi),
                  rxDq(odd), rxDbi(pads0)};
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
        channels.push_back(FieldOf(remap, Nth(kMcSharedChremapSlot0, i)));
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
        const std::uint32_t twedc =
            FieldOf(port.ToolRead(kMcSeqMiscTiming2), kMcSeqMiscTiming2Twedc);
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
        const RegField disabled[] = {kMcSeqCntlChannelDis, Nth(kMcSeqCntlChannelDis, 1)};
        Appendf(text, "0x%01x/0x%01x    ", FieldOf(control, disabled[0]),
                FieldOf(control, disabled[1]));
        for (const unsigned sub : {0u, 1u}) {
            if (IsSet(control, disabled[sub])) {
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
        row("TRAINING FLAG            ",
            [&] { return FieldOf(port.ToolRead(kMcSeqMisc0), kMcSeqMisc0TrainingFlag); });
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
