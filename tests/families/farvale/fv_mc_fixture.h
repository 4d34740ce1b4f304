#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/families/farvale/fv_mc_control.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/support/mc_board_test.h"
#include "tests/support/sim_machine.h"

// Simulated Farvale boards for the memory-controller control: the registers the board starts
// with (by dword index; every MCD selected by default) and the memory controller's own parameters
// (per-MCD registers, IO-debug words, video memory size).
namespace pravik::test {

inline constexpr std::uint32_t kMcConfig = 0x800;
inline constexpr std::uint32_t kTileSelect = 0x828;
inline constexpr std::uint32_t kSeqMisc0 = 0xA80;
inline constexpr std::uint32_t kModeRegisterCommand = 0xA31;
inline constexpr std::uint32_t kPadControlD1 = 0xA75;
inline constexpr std::uint32_t kGddr5Misc0 = 0x50000100;  // GDDR5 of vendor 1
inline constexpr std::uint32_t kGddr3Misc0 = 0x30000200;  // GDDR3 of vendor 2
inline constexpr std::uint32_t kDdr3Misc0 = 0xB0000600;   // DDR3 of vendor 6

inline FarvaleBoard FvMcBoard(std::uint16_t chip, nlohmann::json registers,
                              nlohmann::json mc = nlohmann::json::object())
{
    FarvaleBoard board = FarvaleChipBoard(chip);
    // Every MCD selected, as the driver leaves them, unless the test says otherwise.
    board.registers = {{"0x800", 0xF}, {"0x828", 0xF}};
    board.registers.update(registers);
    board.block["mc"] = std::move(mc);
    return board;
}

inline CFVMcControl& FvMc()
{
    auto* control = dynamic_cast<CFVMcControl*>(FarvaleBoard::Device().GetMCControl());
    if (control == nullptr) {
        throw std::logic_error("the device has no Farvale memory-controller control");
    }
    return *control;
}

using FvMcTest = McBoardTest<FarvaleBoard>;

}  // namespace pravik::test
