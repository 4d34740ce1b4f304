#pragma once

#include <array>
#include <cstdint>

// The four status counters of a memory controller's EDC tile: the write and read EDC enables
// (bits 5 and 6 of MC_SEQ_DRAM_2) and the write and read replay enables (bits 1 and 0 of
// MC_ARB_REPLAY), by counter id 0 to 3: label, register (dword index) and bit.
namespace pravik::mc {

inline constexpr std::uint32_t kEDCEnables = 0xA27;
inline constexpr std::uint32_t kReplayEnables = 0x9F3;

struct EDCFlagCounter {
    const char* label;
    std::uint32_t reg;
    unsigned bit;
};

inline constexpr std::array<EDCFlagCounter, 4> kEDCFlagCounters = {{
    {"WEDC(0:DIS 1:EN)", kEDCEnables, 5},
    {"Write REPLAY", kReplayEnables, 1},
    {"REDC(0:DIS 1:EN)", kEDCEnables, 6},
    {"Read REPLAY", kReplayEnables, 0},
}};

// The flag of the counter from the two registers' values.
constexpr std::uint32_t EDCFlag(const EDCFlagCounter& counter, std::uint32_t edcEnables,
                                std::uint32_t replayEnables)
{
    return ((counter.reg == kEDCEnables ? edcEnables : replayEnables) >> counter.bit) & 1u;
}

}  // namespace pravik::mc
