// The Varrow memory-controller control's FA status: the registers that are commonly
// mis-programmed, per MCD.
#include <string>

#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_mc_control_tool_port.h"

// An MCD column for each channel pair, the channel groups by three.
bool CVarrowMcControl::DisplayFaStatus()
{
    ToolPort port(*this);
    const std::uint32_t channels = GetChannelCount();
    const std::uint32_t mcds = channels / 2;
    bool ok = true;
    std::string text = pravik::mc::FaStatusHead({mcds, channels / 3, true, mcds});
    text += "\n" + pravik::mc::FaStatusChecks(port, mcds, &ok);
    pravik::mc::PrintConsole(text);
    return ok;
}
