// The console tools' frame: the control's facts and the console's table.
#include "pravik/families/farvale/fv_mc_console.h"

#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

// The VREF display and frame-buffer options of the Farvale tool, after its terminations.
constexpr CMcConsoleScreens::HelpSection kHelpSections[] = {kMcHelpVrefDisplay, kMcHelpFrameBuffer};

// Scrambling's state only; the configuration field comes from the status register.
constexpr pravik::mc::MiscFieldRead kStatusFields[] = {{6, kMcArbDebug, 0, 1}};

// Function 22 sends the mode-register word of MC_SEQ_MISC4's high half.
constexpr McConsoleLayout kLayout = {
    "CFVMcControl",
    kHelpSections,
    kMcSeqTxframingEdcD0,
    true,
    {31, 16, "mcvrefintdram\n", "mcvrefextdram\n"},
    kStatusFields,
    true,
};

}  // namespace

CFVMcConsole::CFVMcConsole(CFVMcConsoleHost& host)
    : CMcConsoleScreens(host, kLayout),
      m_host(host),
      m_pDevice(host.ToolDevice()),
      m_memory(host.MemoryFacts())
{
}
