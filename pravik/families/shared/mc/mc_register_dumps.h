#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pravik/families/shared/mc/mc_tool_port.h"

// The register dumps of the memory controllers with four MCDs at most: a row for each register
// with a column for each MCD, the frame, phase and training registers of the sequencer among
// them ("mcframe.log", "mcphase.log", "mctrainf.log").
namespace pravik::mc {

// A register of the selected MCD, or none for an empty line.
struct DumpRow {
    std::string name;
    std::function<std::uint32_t()> read;
};

using DumpRows = std::vector<DumpRow>;

// The rows of the three files, the sequencer registers read by dword index through the port.
DumpRows FrameDumpRows(CMcToolPort& port);
DumpRows PhaseDumpRows(CMcToolPort& port);
DumpRows TrainingDumpRows(CMcToolPort& port);

// The name column of the phase dump and of the others.
inline constexpr int kDumpNameColumn = 25;
inline constexpr int kPhaseDumpNameColumn = 28;

// A dump's file, rows and layout; tail adds lines after the selection is given back.
struct RegisterDump {
    const char* file;
    const DumpRows& rows;
    int nameColumn;
    std::uint32_t mcds;
    const char* control;
    std::function<std::string()> tail = {};
};

// The file is created first, so that a dump that cannot be written reads no register (false
// with an Error line of the control); each value is read with its MCD selected, the selection
// given back before the tail.
bool WriteRegisterDump(CMcToolPort& port, const RegisterDump& dump);

// The training microcode's identity after the training dump, of IO-debug word 0x9F.
std::string TrainingDumpTail(CMcToolPort& port);

// The dumps of Gddr5Functions 11 (frame), 12 (phase) and 13 (training, the microcode's identity
// after it); none for another command.
enum class DumpKind : std::uint8_t { kFrame, kPhase, kTraining };
std::optional<DumpKind> DumpKindOf(std::uint32_t command);
bool DumpRegisters(DumpKind kind, CMcToolPort& port, std::uint32_t mcds, const char* control);

}  // namespace pravik::mc
