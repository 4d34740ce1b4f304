// The Varrow memory-controller control's register dumps: a row for each frame, phase or
// training register with a column for each MCD.
#include "pravik/families/shared/mc/mc_register_dumps.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_mc_control_tool_port.h"

namespace {

constexpr char kControl[] = "CVarrowMcControl";

}  // namespace

bool CVarrowMcControl::DumpRegisters(pravik::mc::DumpKind kind)
{
    ToolPort port(*this);
    return pravik::mc::DumpRegisters(kind, port, GetChannelCount() / 2, kControl);
}

bool CVarrowMcControl::DumpFrameRegisters()
{
    return DumpRegisters(pravik::mc::DumpKind::kFrame);
}

bool CVarrowMcControl::DumpPhaseRegisters()
{
    return DumpRegisters(pravik::mc::DumpKind::kPhase);
}

bool CVarrowMcControl::DumpTrainingRegisters()
{
    return DumpRegisters(pravik::mc::DumpKind::kTraining);
}
