#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/powerstate/wattmode.h"
#include "tests/families/farvale/farvale_board.h"

// A Morvane board (ASIC code 57) whose video BIOS has what the power-state manager's Farvale
// back end reads: a power-state table in the Farvale clock-info layout, the firmware
// information, a VDDC voltage object and the command tables of the engine and memory dividers
// (60) and the DRAM timing (63); GDDR5 memory, its SMC stopped until the back end starts it.
namespace pravik::test {

// Boot (one level), performance (three levels: 10000/15000 at 900 mV, 30000/60000 at 1000 mV,
// 50000/90000 at 1100 mV) and an ACPI state at 950 mV.
std::vector<std::uint8_t> FarvaleTableBytes();
FarvaleBoard FarvalePowerBoard(nlohmann::json registers = nlohmann::json::object());

// The library's power-state instance of a started device (the board's by default) over the
// device host, the Farvale back end chosen (not the dummy).
WM_Instance* FarvaleBoardInstance(CGraphicsDevice& device = FarvaleBoard::Device());

// SMC RAM bytes and the messages the SMC of a GPU (the board's by default) was sent.
std::vector<std::uint8_t> FarvaleSmcRam(std::uint32_t address, std::uint32_t count,
                                        sim::FarvaleRegisterBlock& gpu = FarvaleBoard::Registers());
std::uint32_t FarvaleSmcWord(std::uint32_t address,
                             sim::FarvaleRegisterBlock& gpu = FarvaleBoard::Registers());
std::vector<std::uint32_t> FarvaleSmcMessages(
    sim::FarvaleRegisterBlock& gpu = FarvaleBoard::Registers());

}  // namespace pravik::test
