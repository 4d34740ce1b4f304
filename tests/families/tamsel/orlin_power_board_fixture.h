#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik_types.h"
#include "tests/families/tamsel/tamsel_board.h"

// An Orlin board whose video BIOS has a power-state table, for the power-state manager: the
// board of its dummy back end and the board of its Orlin back end.
namespace pravik::test {

// Boot (battery class and boot bit), performance with 16 lanes, and a video decoder state
// (bit 10) with its VCLK and DCLK; memory clocks 30000, 50000 and 40000.
std::vector<std::uint8_t> OrlinTableBytes();

// The board with the table and the firmware information the manager takes its limits from,
// its SMC running, behind an 8-lane port; registers by dword index over those.
TamselBoard PowerStateBoard(nlohmann::json registers = nlohmann::json::object());

// The board of the Orlin back end (the registry key not set): GDDR5, the voltage, memory and
// clock tables it reads from the video BIOS.
TamselBoard OrlinBackEndBoard(nlohmann::json registers = nlohmann::json::object());
// What the Orlin back end needs of the started board's GPU: the SMC's halt.
void AddOrlinBackEndBlocks();

// The Orlin back end's board started (its handle, 0 when it starts no device).
DeviceHandle StartOrlinBoard(nlohmann::json registers = nlohmann::json::object());

}  // namespace pravik::test
