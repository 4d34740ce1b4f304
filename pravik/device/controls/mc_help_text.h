#pragma once

#include <cstdio>
#include <span>

#include "pravik/device/controls/mc_control_fields.h"

// The read and write delay options the GDDR memory controllers' help texts share after the
// common lines of every family's tool (kMcCommonHelpLines).
inline constexpr const char* kMcHelpDelays[] = {
    "  -mcsize=<val>     Set memory size to <val>(16, 32, 64, 128, 256, 512, 1024MB)",
    "  -mcdlladj=<val>   Set DLL ADJ value for read data and strobe",
    "  -mcmadj=<val>     Set MADJ value for read strobe",
    "  -mcrdqsdly=<val>  Set rdqs delay",
    "  -mcrdqdly=<val>   Set rdq delay",
    "  -mcwdly=<0-f>     Set write delay for all",
    "  -mcwdlyclk=<0-f>  Set write delay for clock",
    "  -mcwdlyadd=<0-f>  Set write delay for address",
    "  -mcwdlycmd=<0-f>  Set write delay for command",
    "  -mcwdlydq=<0-f>   Set write delay for data",
    "  -mcwdlyqs=<0-f>   Set write delay for strobe",
};

// Each line on standard output with its line end.
inline void PrintMcHelpLines(std::span<const char* const> lines)
{
    for (const char* line : lines) {
        std::printf("%s\n", line);
    }
}
