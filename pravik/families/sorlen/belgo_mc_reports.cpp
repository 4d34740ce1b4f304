// The Hemro and Gorlo memory controller's print-outs on standard output: the help text, the pad
// settings table and the memory AC timing parameters.
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/mc_pad_settings.h"
#include "pravik/families/sorlen/belgo_mc_control.h"

using namespace sorlen_mc;

using namespace pravik::mc::fields;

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
    const std::uint32_t f = ReadField(kMemoryPllFeedbackBelgoDivider);
    return (f * 1350 / (FieldOf(a, kMemoryPllControlReference) + 1)) /
           (FieldOf(a, kMemoryPllControlPostHigh) + FieldOf(a, kMemoryPllControlPostLow) + 2);
}

bool CBelgoMcControl::DisplayAcParams(std::uint32_t)
{
    UpdateMemoryTypeName(false);
    PrintAcParameters(true, (ReadField(Nth(kMcArbRfshRateByte0, 2)) + 1) * 640000,
                      ComputeMemoryClock());
    return true;
}

bool CBelgoMcControl::DisplaySettings()
{
    pravik::mc::PrintPadSettings(*this);
    return true;
}
