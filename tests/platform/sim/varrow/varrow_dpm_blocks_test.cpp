// The simulated Varrow GPU's report of its levels and its alert inputs: an accepted forced
// engine or memory level shows in its field of SMC word 0xC0200014, a refused one does not; the
// alert inputs of 0x185 start as the board says and are plain.
#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "tests/platform/sim/varrow/varrow_sim_board.h"

namespace {

using pravik::sim::Mailbox;
using pravik::sim::VarrowPowerBlocks;
using pravik::test::VarrowSimBoard;

constexpr std::uint32_t kCurrentLevels = 0xC0200014;

// The SMC out of reset with its clock running: the firmware starts and answers.
VarrowSimBoard RunningBoard(nlohmann::json params = nlohmann::json::object())
{
    params["smc_running"] = true;
    return VarrowSimBoard(params);
}

void Send(VarrowSimBoard& board, std::uint32_t message, std::uint32_t argument)
{
    board.Write(0xA4, argument);
    board.Write(0x94, message);
    board.Read(0x95);
}

TEST(VarrowDpmReport, ForcedLevelsShowInTheirFields)
{
    VarrowSimBoard board = RunningBoard();
    board.SetSmc(kCurrentLevels, 0xFFFFFFFF);
    Send(board, 0x104, 0x3);
    EXPECT_EQ(board.Smc(kCurrentLevels), 0xFFE3FFFFu);
    Send(board, 0x131, 0x25);  // four bits of the argument
    EXPECT_EQ(board.Smc(kCurrentLevels), 0xFFE3F5FFu);
    Send(board, 0x147, 0x1);  // PCIe has no field of its own
    EXPECT_EQ(board.Smc(kCurrentLevels), 0xFFE3F5FFu);

    Mailbox::Script refused;
    refused.answer = Mailbox::Answer::kNotOk;
    board.Blocks<VarrowPowerBlocks>().Smc().SetScript(0x104, refused);
    Send(board, 0x104, 0x1);
    EXPECT_EQ(board.Smc(kCurrentLevels), 0xFFE3F5FFu);
}

TEST(VarrowAlertInputs, StartAsTheBoardSaysAndArePlain)
{
    EXPECT_EQ(VarrowSimBoard().Read(0x185), 0xA0020u);
    VarrowSimBoard board(nlohmann::json::object({{"alert_inputs", 0x20}}));
    EXPECT_EQ(board.Read(0x185), 0x20u);
    board.Write(0x185, 0x80000);
    EXPECT_EQ(board.Read(0x185), 0x80000u);
}

}  // namespace
