// The Ravo memory controller's console reports: the help text of its options and the settings
// of its pads.
#include <cstdint>
#include <cstdio>

#include "pravik/families/ravo/ravo_mc_control.h"
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/mc_pad_settings.h"

using pravik::mc::kMcCommonHelpLines;

bool CRavoMcControl::Help(std::uint32_t /*unused*/)
{
    PrintMcHelpLines(kMcCommonHelpLines);
    PrintMcHelpLines(kMcHelpDdrPads);
    std::fflush(stdout);
    return true;
}

bool CRavoMcControl::DisplayAcParams(std::uint32_t /*unused*/)
{
    return true;
}

bool CRavoMcControl::DisplaySettings()
{
    pravik::mc::PrintPadSettings(*this);
    return true;
}
