#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/families/varrow/varrow_mc_control.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/mc_board_test.h"
#include "tests/support/sim_machine.h"

// Simulated Varrow boards for the memory-controller control: a GDDR5 board (the 0x6640 chip's
// default) and a DDR3 one, the registers they start with by dword index.
namespace pravik::test {

inline constexpr std::uint32_t kVrMcConfig = 0x800;
inline constexpr std::uint32_t kVrMcdSelect = 0x828;
inline constexpr std::uint32_t kVrIoDebugIndex = 0xA91;
inline constexpr std::uint32_t kVrIoDebugData = 0xA92;
inline constexpr std::uint32_t kVrGddr5Misc0 = 0x50000300;  // GDDR5 of vendor 3 (ELPIDA)
inline constexpr std::uint32_t kVrDdr3Misc0 = 0x30000600;   // DDR3 of vendor 6 (HYNIX)
// Eight channels (MC_SHARED_CHMAP bits 15:12 code 3).
inline constexpr std::uint32_t kVrEightChannels = 0x3000;
// Four channels (code 2).
inline constexpr std::uint32_t kVrFourChannels = 0x2000;
inline constexpr std::uint32_t kVrArbMisc2 = 0x9D5;
inline constexpr std::uint32_t kVrRamcfg = 0x9D8;
inline constexpr std::uint32_t kVrModeRegisterCommand = 0xA31;
inline constexpr std::uint32_t kVrRxDphy0D0 = 0xA4C;
inline constexpr std::uint32_t kVrPadCntlD1 = 0xA75;
inline constexpr std::uint32_t kVrSeqMisc5 = 0xA95;
inline constexpr std::uint32_t kVrMemorySize = 0x150A;
// A register of each of the six display controllers, pulsed 1 then 0 around a frame-buffer load.
inline constexpr std::uint32_t kVrDisplayPulse[] = {0x1ACC, 0x1DCC, 0x40CC, 0x43CC, 0x46CC, 0x49CC};

// smc: {address: value} of the SMC's registers; mc: the memory controller's parameters
// ("training_words", {IO-debug index: value}, and "mcd_registers").
inline VarrowBoard VrMcBoard(std::uint32_t misc0, const nlohmann::json& registers = {},
                             const nlohmann::json& smc = nlohmann::json::object(),
                             const nlohmann::json& mc = nlohmann::json::object())
{
    VarrowBoard board = VarrowChipBoard();
    board.registers = {
        {"0x800", 0xF}, {"0x828", 0x3F}, {"0x801", kVrEightChannels}, {"0xA80", misc0}};
    if (registers.is_object()) {
        board.registers.update(registers);
    }
    board.block["smc_registers"] = smc;
    board.block["mc"] = mc;
    return board;
}

inline CVarrowMcControl& VrMc()
{
    auto* control = dynamic_cast<CVarrowMcControl*>(VarrowBoard::Device().GetMCControl());
    if (control == nullptr) {
        throw std::logic_error("the device has no Varrow memory-controller control");
    }
    return *control;
}

using VrMcTest = McBoardTest<VarrowBoard>;

}  // namespace pravik::test
