#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/family_board.h"

// A board whose video BIOS has a power-state table, for the power-state manager.
namespace pravik::test {

// Boot (battery class and boot bit), performance with 16 lanes, and a video decoder state
// (bit 10) with its VCLK and DCLK; memory clocks 30000, 50000 and 40000.
std::vector<std::uint8_t> ThreeStateTableBytes();

// The table (the three states by default) and the firmware information the manager takes its
// limits from on the board, its SMC running (0x801 in dword 130), behind an 8-lane port;
// registers by dword index over those.
void GivePowerStateTable(GpuBoard& board, nlohmann::json registers,
                         const std::vector<std::uint8_t>& table = ThreeStateTableBytes());

}  // namespace pravik::test
