// The Hemro and Gorlo memory controller's print-outs on standard output: the help text, the pad
// settings table and the memory AC timing parameters.
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/mc_pad_settings.h"
#include "pravik/families/sorlen/belgo_mc_control.h"

using namespace sorlen_mc;

namespace {

// The line after the shared ones.
const char* const kHelp[] = {
    "  -mcac             Display memory AC timing",
};

}  // namespace

bool CBelgoMcControl::Help(std::uint32_t)
{
    PrintMcHelpLines(pravik::mc::kMcCommonHelpLines);
    PrintMcHelpLines(kMcHelpDdrPads);
    PrintMcHelpLines(kHelp);
    return true;
}

std::uint32_t CBelgoMcControl::ComputeMemoryClock() const
{
    const std::uint32_t a = Read(kMemoryPllControl);
    const std::uint32_t f = Bits(Read(kMemoryPllFeedback), 24, 13);
    return (f * 1350 / (Bits(a, 9, 4) + 1)) / (Bits(a, 19, 16) + Bits(a, 15, 12) + 2);
}

bool CBelgoMcControl::DisplayAcParams(std::uint32_t)
{
    UpdateMemoryTypeName(false);
    PrintAcParameters(true, (Bits(Read(kMcArbRfshRate), 23, 16) + 1) * 640000,
                      ComputeMemoryClock());
    return true;
}

bool CBelgoMcControl::DisplaySettings()
{
    pravik::mc::PrintPadSettings(*this);
    return true;
}
