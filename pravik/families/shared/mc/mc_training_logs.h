#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "pravik/families/shared/mc/mc_tool_port.h"
#include "pravik/families/shared/mc/test_tool_log.h"

// The training reports of the memory controllers with up to four MCDs: the channel offsets,
// the FA status check, the pieces of the EDC counter line, and the frame, phase and training
// log files ("mcframe.log", "mcphase.log", "mctrainf.log").
namespace pravik::mc {

// A signed offset that training left: valid, its sign (set: not negative), its magnitude.
struct OffsetField {
    bool valid = false;
    bool positive = false;
    std::uint32_t magnitude = 0;
};

struct SubChannelOffsets {
    OffsetField txDq;
    OffsetField txDbi;
    OffsetField rxDq;
    OffsetField rxDbi;
};

// The D0 and the D1 sub-channel. D1 has offsets of its own only when IO-debug word 1 bit 0 is
// set; else its DQ offsets are those of D0 and its DBI offsets are not valid.
using ChannelOffsets = std::array<SubChannelOffsets, 2>;

// Of the MCD that reads answer from.
ChannelOffsets ReadChannelOffsets(CMcToolPort& port, PadOffset pads = PadOffset::kDbiTx);

// The offsets of every logical channel in five rows, a six-character cell each.
std::string ChannelOffsetTable(CMcToolPort& port);
// The same of the physical channels given, each selected by select.
std::string ChannelOffsetTable(CMcToolPort& port, std::span<const std::uint32_t> channels,
                               const std::function<void(std::uint32_t)>& select,
                               PadOffset pads = PadOffset::kDbiTx);

// The FA status report of every MCD; false in *ok when a check failed.
std::string FaStatusReport(CMcToolPort& port, bool* ok);
// Its checks of the MCDs given, from the WEDC training line on.
std::string FaStatusChecks(CMcToolPort& port, std::uint32_t mcds, bool* ok);
// The head of the report over the MCC consoles: "MCC<n>" columns, the channel groups of two or
// three halves each ("A0/A1", "A0/A1/A2") and the rule of ruleColumns columns; no line end.
struct FaStatusColumns {
    std::uint32_t mccs;
    std::uint32_t groups;
    bool triples;
    std::uint32_t ruleColumns;
};
std::string FaStatusHead(const FaStatusColumns& columns);

// The header of the EDC counter line, its channel columns named by column ("edcerrcnt" or
// "edcerrppm").
std::string EdcLineHeader(std::uint32_t channels, const char* column);

// The eight offsets of the line: DQ TX, DBI TX, DQ RX and DBI RX of D0 and D1, each with ",".
std::string EdcOffsetFields(const ChannelOffsets& offsets);

// The clocks (10 kHz units, shown in MHz), the test log's failures and underflows, each with
// ","; false when MC_SEQ_PERF_SEQ_CTL does not hold the EDC monitor ids, with the message that
// says so.
bool AppendEdcLineCounts(CMcToolPort& port, std::string& text, std::uint32_t memoryClock,
                         std::uint32_t engineClock);

// The failures and underflows of the test tool's log "testid.log"; a missing log counts
// nothing.
TestLogCounts ReadTestToolLog();

// The MCDs a log reads and those the frame log's first line names.
struct McLogLayout {
    std::uint32_t mcds = 4;
    std::uint32_t headerMcds = 4;
};

// The log files, each written whole; false with an Error line of the control when it cannot,
// and then before a register is read.
bool WriteFrameLog(CMcToolPort& port, const char* control, const McLogLayout& layout = {});
bool WritePhaseLog(CMcToolPort& port, const char* control, const McLogLayout& layout = {});
bool WriteTrainingLog(CMcToolPort& port, const char* control, const McLogLayout& layout = {});

// A log file written whole; false with an Error line of the control when it cannot.
bool WriteLogFile(const char* name, const std::string& text, const char* control);
// The training microcode's identity lines of IO-debug word 0x9F.
std::string UcodeIdText(std::uint32_t id);

// Text to the process's standard output, flushed.
void PrintConsole(const std::string& text);

// printf-formatted text appended.
void Appendf(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace pravik::mc
