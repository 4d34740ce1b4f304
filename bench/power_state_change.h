#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "pravik/frame/pravik.h"

inline bool SetWattmodeMode(DeviceHandle handle, std::uint32_t mode)
{
    return PRAVIK_WM_SetWattmodeMode(handle, mode) == PRAVIK_RESULT_OK;
}

// Times changes back and forth between two power-state modes of a started board, after one
// untimed change from its boot mode into the first. A board or change that fails skips the run
// with a line naming the board and the modes.
inline void ChangeBetweenModes(benchmark::State& state, DeviceHandle handle,
                               const std::string& board, std::uint32_t first, std::uint32_t second,
                               const std::string& modes)
{
    if (handle == 0 || !SetWattmodeMode(handle, first)) {
        state.SkipWithError(("the " + board + " board does not leave its boot mode").c_str());
        return;
    }
    std::uint32_t next = second;
    for (auto _ : state) {
        if (!SetWattmodeMode(handle, next)) {
            state.SkipWithError(("a change between the " + modes + " failed").c_str());
            return;
        }
        next = next == second ? first : second;
    }
    state.SetLabel(modes);
}
