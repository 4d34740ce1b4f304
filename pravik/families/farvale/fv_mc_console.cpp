// The console tools' frame: the control's facts and the help's sections.
#include "pravik/families/farvale/fv_mc_console.h"

#include "pravik/families/shared/mc/mc_help_text.h"

namespace {

// The VREF display and frame-buffer options of the Farvale tool, after its terminations.
constexpr CMcConsoleScreens::HelpSection kHelpSections[] = {kMcHelpVrefDisplay, kMcHelpFrameBuffer};

}  // namespace

CFVMcConsole::CFVMcConsole(CFVMcConsoleHost& host)
    : CMcConsoleScreens(host, kHelpSections),
      m_host(host),
      m_pDevice(host.ToolDevice()),
      m_memory(host.MemoryFacts())
{
}

bool CFVMcConsole::StrobeMode() const
{
    return m_memory.vrefMiscSelect != 0;
}
