#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/families/tamsel/orlin_mc_control.h"
#include "tests/families/tamsel/tamsel_board.h"

// Simulated Orlin boards for the memory-controller control: the registers the board starts
// with (by dword index) and the memory controller's own parameters (per-MCD registers, training
// words, video memory size).
namespace pravik::test {

inline constexpr std::uint32_t kMcConfig = 2048;
inline constexpr std::uint32_t kTileSelect = 2088;
inline constexpr std::uint32_t kSeqMisc0 = 2688;
inline constexpr std::uint32_t kSeqControl = 2597;
inline constexpr std::uint32_t kGddr5Misc0 = 0x50000100;  // GDDR5 of vendor 1
inline constexpr std::uint32_t kDdr3Misc0 = 0xB0000600;   // DDR3 of vendor 6

inline TamselBoard OrlinMcBoard(nlohmann::json registers,
                                nlohmann::json mc = nlohmann::json::object())
{
    TamselBoard board(kOrlinId);
    board.registers = std::move(registers);
    board.block["mc"] = std::move(mc);
    return board;
}

inline COrlinMcControl& OrlinMc()
{
    auto* control = dynamic_cast<COrlinMcControl*>(TamselBoard::Device().GetMCControl());
    if (control == nullptr) {
        throw std::logic_error("the device has no Orlin memory-controller control");
    }
    return *control;
}

// The MC and tile selects the caller set, left as they were.
inline void ExpectCallerSelection()
{
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kMcConfig), 0x12u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTileSelect), 0x102u);
}

}  // namespace pravik::test
