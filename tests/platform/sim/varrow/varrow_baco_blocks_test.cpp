// The simulated BACO of the Varrow GPUs at their registers: the control register's status bits
// while the chip is on, powering off and on, what stays powered, the strap's capable bit and the
// engine PLL's change status in the SMC's space.
#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/status_baco.h"
#include "pravik/platform/sim/varrow/varrow_baco_blocks.h"
#include "tests/platform/sim/varrow/varrow_sim_board.h"

namespace {

using pravik::sim::VarrowBacoBlocks;
using pravik::test::VarrowSimBoard;

constexpr std::uint32_t kVarrowBacoBlocksControl = 0x14E5;
constexpr std::uint32_t kStrap = 0x14D7;

// Power good (bits 9-12) and, with the reset enable clear, the config done (bit 8); none while
// the power-off request is set or the chip is off.
TEST(VarrowBaco, TheControlRegisterShowsTheStatusWhileTheChipIsOn)
{
    VarrowSimBoard board;
    EXPECT_EQ(board.Read(kVarrowBacoBlocksControl), 0x1F00u);
    board.Write(kVarrowBacoBlocksControl, 0x1F10);
    EXPECT_EQ(board.Read(kVarrowBacoBlocksControl), 0x1E10u);
    board.Blocks<VarrowBacoBlocks>().ChipPower().HoldStatus(1u << 9);
    EXPECT_EQ(board.Read(kVarrowBacoBlocksControl), 0x1C10u);
    board.Blocks<VarrowBacoBlocks>().ChipPower().HoldStatus(0);
    board.Write(0x184B, 0x5A);
    board.Write(kVarrowBacoBlocksControl, 0x8);
    EXPECT_EQ(board.Read(kVarrowBacoBlocksControl), 0x48u);
    EXPECT_TRUE(board.Blocks<VarrowBacoBlocks>().ChipPower().Off());
    // Off: the bus interface and the strap answer, the rest reads 0 and drops writes.
    EXPECT_EQ(board.Read(kStrap) & 0x2u, 0x2u);
    EXPECT_EQ(board.Read(0x184B), 0u);
    board.Write(kVarrowBacoBlocksControl, 0);
    EXPECT_FALSE(board.Blocks<VarrowBacoBlocks>().ChipPower().Off());
    EXPECT_EQ(board.Read(kVarrowBacoBlocksControl), 0x1F00u);
    EXPECT_EQ(board.Read(0x184B), 0x5Au);
}

TEST(VarrowBaco, TheStrapNamesACapablePartUnlessTheBoardSaysOtherwise)
{
    EXPECT_EQ(VarrowSimBoard().Read(kStrap), 0x2u);
    EXPECT_EQ(VarrowSimBoard(nlohmann::json::object({{"baco_capable", false}})).Read(kStrap), 0u);
}

TEST(VarrowBaco, TheSpllChangeStatusFollowsTheChangeRequests)
{
    VarrowSimBoard board;
    board.SetSmc(0xC050015C, 0xF0);
    EXPECT_EQ(board.Smc(0xC050015C), 0xF0u);
    for (const std::uint32_t request : {1u << 22, 1u << 23}) {
        board.SetSmc(0xC0500144, request | 0x5);
        EXPECT_EQ(board.Smc(0xC050015C), 0xF2u) << request;
    }
    board.Blocks<VarrowBacoBlocks>().SpllStatus().SetNever(true);
    EXPECT_EQ(board.Smc(0xC050015C), 0xF0u);
    board.Blocks<VarrowBacoBlocks>().SpllStatus().SetNever(false);
    board.SetSmc(0xC0500144, 0x5);
    EXPECT_EQ(board.Smc(0xC050015C), 0xF0u);
}

// The BIOS scratch registers the BACO exit clears are plain.
TEST(VarrowBaco, TheScratchRegistersArePlain)
{
    VarrowSimBoard board;
    for (std::uint32_t index = 0x5C9; index <= 0x5D8; ++index) {
        board.Write(index, index);
        EXPECT_EQ(board.Read(index), index);
    }
}

}  // namespace
