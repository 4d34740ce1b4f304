// The Varrow memory-controller control's register dumps: a row for each frame, phase or
// training register with a column for each MCD.
#include "pravik/families/shared/mc/mc_register_dumps.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_mc_control_tool_port.h"

namespace {

constexpr char kControl[] = "CVarrowMcControl";

}  // namespace

bool CVarrowMcControl::DumpFrameRegisters()
{
    ToolPort port(*this);
    const pravik::mc::DumpRows rows = pravik::mc::FrameDumpRows(port);
    return pravik::mc::WriteRegisterDump(
        port, {"mcframe.log", rows, pravik::mc::kDumpNameColumn, GetChannelCount() / 2, kControl});
}

bool CVarrowMcControl::DumpPhaseRegisters()
{
    ToolPort port(*this);
    const pravik::mc::DumpRows rows = pravik::mc::PhaseDumpRows(port);
    return pravik::mc::WriteRegisterDump(
        port,
        {"mcphase.log", rows, pravik::mc::kPhaseDumpNameColumn, GetChannelCount() / 2, kControl});
}

// The microcode's identity follows, read with the selection given back.
bool CVarrowMcControl::DumpTrainingRegisters()
{
    ToolPort port(*this);
    const pravik::mc::DumpRows rows = pravik::mc::TrainingDumpRows(port);
    return pravik::mc::WriteRegisterDump(
        port, {"mctrainf.log", rows, pravik::mc::kDumpNameColumn, GetChannelCount() / 2, kControl,
               [&port] { return pravik::mc::TrainingDumpTail(port); }});
}
