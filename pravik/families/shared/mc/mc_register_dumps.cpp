#include "pravik/families/shared/mc/mc_register_dumps.h"

#include <iterator>
#include <utility>

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace pravik::mc {
namespace {

constexpr std::uint32_t kLastTrainingWord = 20;
constexpr const char* kPhaseLanes[] = {"DQB0L", "DQB0H", "DQB1L", "DQB1H", "DQB2L", "DQB2H",
                                       "DQB3L", "DQB3H", "DBI",   "EDC",   "WCK",   "CK",
                                       "ADDRL", "ADDRH", "ACMD",  "CMD"};
constexpr const char* kFramingLanes[] = {"BYTE0", "BYTE1", "BYTE2", "BYTE3", "DBI", "EDC", "FCK"};

void AddRegister(DumpRows& rows, CMcToolPort& port, std::string name, std::uint32_t reg)
{
    rows.push_back({std::move(name), [&port, reg] { return port.ToolRead(reg); }});
}

void AddIoDebugWord(DumpRows& rows, CMcToolPort& port, std::string name, std::uint32_t word)
{
    rows.push_back({std::move(name), [&port, word] { return port.ToolReadIoDebug(word); }});
}

// The framing registers of a sub-channel from first on (lanes of kFramingLanes), then its
// control register.
void AddFraming(DumpRows& rows, CMcToolPort& port, const char* direction, unsigned lanes,
                std::uint32_t first, unsigned sub, const char* control, std::uint32_t controlReg)
{
    for (unsigned lane = 0; lane < lanes; ++lane) {
        AddRegister(rows, port,
                    std::string("MC_SEQ_") + direction + "FRAMING_" + kFramingLanes[lane] + "_D" +
                        std::to_string(sub),
                    first + lane);
    }
    AddRegister(rows, port, control, controlReg);
}

// The header and a line for each row, each value read with its MCD selected for reading.
std::string ColumnText(CMcToolPort& port, const DumpRows& rows, int nameColumn, std::uint32_t mcds)
{
    std::string text(static_cast<std::size_t>(nameColumn), ' ');
    for (std::uint32_t mcd = 0; mcd < mcds; ++mcd) {
        Appendf(text, "    MCD%1u   ", mcd);
    }
    text += "\n";
    for (const DumpRow& row : rows) {
        if (row.read) {
            Appendf(text, "%-*s", nameColumn, row.name.c_str());
            for (std::uint32_t mcd = 0; mcd < mcds; ++mcd) {
                port.ToolSelectMcd(mcd);
                Appendf(text, " 0x%08X", row.read());
            }
        }
        text += "\n";
    }
    return text;
}

}  // namespace

DumpRows FrameDumpRows(CMcToolPort& port)
{
    DumpRows rows;
    AddFraming(rows, port, "RX", 6, kMcSeqRxframingByte0D0, 0, "MC_SEQ_RD_CTL_D0", kMcSeqRdCtlD0);
    AddFraming(rows, port, "RX", 6, kMcSeqRxframingByte0D1, 1, "MC_SEQ_RD_CTL_D1", kMcSeqRdCtlD1);
    AddRegister(rows, port, "MC_SEQ_MISC_TIMING2", kMcSeqMiscTiming2);
    rows.push_back({});
    AddFraming(rows, port, "TX", 7, kMcSeqTxframingByte0D0, 0, "MC_SEQ_WR_CTL_D0", kMcSeqWrCtlD0);
    AddFraming(rows, port, "TX", 7, kMcSeqTxframingByte0D1, 1, "MC_SEQ_WR_CTL_D1", kMcSeqWrCtlD1);
    rows.push_back({});
    rows.push_back({"TRAINING FLAG",
                    [&port] { return FieldOf(port.ToolRead(kMcSeqMisc0), kMcSeqMisc0Training); }});
    AddIoDebugWord(rows, port, "WCK_D0 training", kMcIoDebugWckTxphaseD0);
    AddIoDebugWord(rows, port, "WCK_D1 training", kMcIoDebugWckTxphaseD1);
    return rows;
}

DumpRows PhaseDumpRows(CMcToolPort& port)
{
    DumpRows rows;
    for (const auto& [direction, first] :
         {std::pair{"RX", kMcIoDebugDqRxphaseD0}, std::pair{"TX", kMcIoDebugDqTxphaseD0}}) {
        for (unsigned sub = 0; sub < 2; ++sub) {
            for (std::uint32_t lane = 0; lane < std::size(kPhaseLanes); ++lane) {
                AddIoDebugWord(rows, port,
                               std::string("MC_IO_DEBUG_") + kPhaseLanes[lane] + "_" + direction +
                                   "PHASE_D" + std::to_string(sub),
                               first + 16 * sub + lane);
            }
        }
        rows.push_back({});
    }
    return rows;
}

DumpRows TrainingDumpRows(CMcToolPort& port)
{
    DumpRows rows;
    for (std::uint32_t word = 0; word <= kLastTrainingWord; ++word) {
        AddIoDebugWord(rows, port, "MC_IO_DEBUG_UP_" + std::to_string(word), word);
    }
    AddIoDebugWord(rows, port, "MC_IO_DEBUG_UP_159", kMcIoDebugUcodeVersion);
    rows.push_back({});
    const std::pair<const char*, std::uint32_t> registers[] = {
        {"MC_IO_PAD_CNTL_D0", kMcIoPadCntlD0},
        {"MC_IO_PAD_CNTL_D1", kMcIoPadCntlD1},
        {"MC_SEQ_MISC0", kMcSeqMisc0},
        {"MC_SEQ_MISC5", kMcSeqMisc5},
        {"MC_SEQ_MISC6", kMcSeqMisc6},
        {"MC_SEQ_MISC7", kMcSeqMisc7},
        {"MC_SEQ_MISC8", kMcSeqMisc8},
        {"MC_SEQ_MISC9", kMcSeqMisc9},
        {"MC_SEQ_RESERVE_0_S", kMcSeqReserve0S},
        {"MC_SEQ_RESERVE_1_S", kMcSeqReserve1S},
        {"MC_SEQ_CG", kMcSeqCg},
        {"MC_SEQ_SUP_CNTL", kMcSeqSupCntl}};
    for (const auto& [name, reg] : registers) {
        AddRegister(rows, port, name, reg);
    }
    rows.push_back({});
    return rows;
}

bool WriteRegisterDump(CMcToolPort& port, const RegisterDump& dump)
{
    if (!WriteLogFile(dump.file, {}, dump.control)) {
        return false;
    }
    std::string text;
    {
        const CMcToolSelection selection(port);
        text = ColumnText(port, dump.rows, dump.nameColumn, dump.mcds);
    }
    if (dump.tail) {
        text += dump.tail();
    }
    return WriteLogFile(dump.file, text, dump.control);
}

std::string TrainingDumpTail(CMcToolPort& port)
{
    return UcodeIdText(port.ToolReadIoDebug(kMcIoDebugUcodeVersion));
}

std::optional<DumpKind> DumpKindOf(std::uint32_t command)
{
    switch (command) {
    case 11:
        return DumpKind::kFrame;
    case 12:
        return DumpKind::kPhase;
    case 13:
        return DumpKind::kTraining;
    default:
        return std::nullopt;
    }
}

bool DumpRegisters(DumpKind kind, CMcToolPort& port, std::uint32_t mcds, const char* control)
{
    switch (kind) {
    case DumpKind::kFrame: {
        const DumpRows rows = FrameDumpRows(port);
        return WriteRegisterDump(port, {"mcframe.log", rows, kDumpNameColumn, mcds, control});
    }
    case DumpKind::kPhase: {
        const DumpRows rows = PhaseDumpRows(port);
        return WriteRegisterDump(port, {"mcphase.log", rows, kPhaseDumpNameColumn, mcds, control});
    }
    default: {
        const DumpRows rows = TrainingDumpRows(port);
        return WriteRegisterDump(port, {"mctrainf.log", rows, kDumpNameColumn, mcds, control,
                                        [&port] { return TrainingDumpTail(port); }});
    }
    }
}

}  // namespace pravik::mc
