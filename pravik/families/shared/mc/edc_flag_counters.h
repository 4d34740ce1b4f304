#pragma once

#include <array>
#include <cstdint>
#include "pravik/families/shared/mc/registers_sorlen.h"

// The four status counters of a memory controller's EDC tile: the write and read EDC enables
// of MC_SEQ_DRAM_2 and the write and read replay enables of MC_ARB_REPLAY, by counter id 0 to
// 3: label and field.
namespace pravik::mc {

using namespace pravik::mc::sorlen_regs;

inline constexpr std::uint32_t kEDCEnables = kMcSeqDram2;

struct EDCFlagCounter {
    const char* label;
    RegField field;
};

inline constexpr std::array<EDCFlagCounter, 4> kEDCFlagCounters = {{
    {"WEDC(0:DIS 1:EN)", kMcSeqDram2WriteEdc},
    {"Write REPLAY", kMcArbReplayBit1},
    {"REDC(0:DIS 1:EN)", kMcSeqDram2ReadEdc},
    {"Read REPLAY", kMcArbReplayBit0},
}};

// The flag of the counter from the two registers' values.
constexpr std::uint32_t EDCFlag(const EDCFlagCounter& counter, std::uint32_t edcEnables,
                                std::uint32_t replayEnables)
{
    return FieldOf(counter.field.reg == kEDCEnables ? edcEnables : replayEnables, counter.field);
}

}  // namespace pravik::mc
