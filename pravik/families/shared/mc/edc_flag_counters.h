#pragma once

#include <array>
#include <cstdint>
#include "pravik/families/shared/mc/registers_sorlen.h"

// The four status counters of a memory controller's EDC tile: the write and read EDC enables
// (bits 5 and 6 of MC_SEQ_DRAM_2) and the write and read replay enables (bits 1 and 0 of
// MC_ARB_REPLAY), by counter id 0 to 3: label, register (dword index) and bit.
namespace pravik::mc {

using namespace pravik::mc::sorlen_regs;

inline constexpr std::uint32_t kEDCEnables = 0xA27;

struct EDCFlagCounter {
    const char* label;
    std::uint32_t reg;
    unsigned bit;
};

inline constexpr std::array<EDCFlagCounter, 4> kEDCFlagCounters = {{
    {"WEDC(0:DIS 1:EN)", kEDCEnables, 5},
    {"Write REPLAY", kMcArbReplay, 1},
    {"REDC(0:DIS 1:EN)", kEDCEnables, 6},
    {"Read REPLAY", kMcArbReplay, 0},
}};

// The flag of the counter from the two registers' values.
constexpr std::uint32_t EDCFlag(const EDCFlagCounter& counter, std::uint32_t edcEnables,
                                std::uint32_t replayEnables)
{
    return ((counter.reg == kEDCEnables ? edcEnables : replayEnables) >> counter.bit) & 1u;
}

}  // namespace pravik::mc
