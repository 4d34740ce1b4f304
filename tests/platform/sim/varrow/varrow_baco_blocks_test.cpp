// The simulated BACO of the Varrow GPUs at their registers: the control register's status bits
// while the chip is on, powering off and on, what stays powered, the strap's capable bit and the
// engine PLL's change status in the SMC's space.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/status_baco.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_baco_blocks.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::Machine;
using pravik::sim::VarrowBacoBlocks;
using pravik::sim::VarrowRegisterBlock;
using pravik::test::SimGpu;

constexpr std::uint32_t kControl = 0x14E5;
constexpr std::uint32_t kStrap = 0x14D7;

class VarrowBoard {
public:
    explicit VarrowBoard(const nlohmann::json& params = nlohmann::json::object())
        : m_machine(Machine::FromJson(SimGpu::Description(params, "varrow_registers")))
    {
    }
    std::uint32_t Read(std::uint32_t index)
    {
        return static_cast<std::uint32_t>(m_machine->Memory().Read(SimGpu::kBar + index * 4, 4));
    }
    void Write(std::uint32_t index, std::uint32_t value)
    {
        m_machine->Memory().Write(SimGpu::kBar + index * 4, 4, value);
    }
    std::uint32_t Smc(std::uint32_t address)
    {
        Write(0x80, address);
        return Read(0x81);
    }
    void SetSmc(std::uint32_t address, std::uint32_t value)
    {
        Write(0x80, address);
        Write(0x81, value);
    }
    VarrowBacoBlocks& Blocks()
    {
        return pravik::sim::FindModel<VarrowRegisterBlock>(*m_machine, SimGpu::kBar)
            ->Blocks<VarrowBacoBlocks>();
    }

private:
    std::unique_ptr<Machine> m_machine;
};

// Power good (bits 9-12) and, with the reset enable clear, the config done (bit 8); none while
// the power-off request is set or the chip is off.
TEST(VarrowBaco, TheControlRegisterShowsTheStatusWhileTheChipIsOn)
{
    VarrowBoard board;
    EXPECT_EQ(board.Read(kControl), 0x1F00u);
    board.Write(kControl, 0x1F10);
    EXPECT_EQ(board.Read(kControl), 0x1E10u);
    board.Blocks().ChipPower().HoldStatus(1u << 9);
    EXPECT_EQ(board.Read(kControl), 0x1C10u);
    board.Blocks().ChipPower().HoldStatus(0);
    board.Write(0x184B, 0x5A);
    board.Write(kControl, 0x8);
    EXPECT_EQ(board.Read(kControl), 0x48u);
    EXPECT_TRUE(board.Blocks().ChipPower().Off());
    // Off: the bus interface and the strap answer, the rest reads 0 and drops writes.
    EXPECT_EQ(board.Read(kStrap) & 0x2u, 0x2u);
    EXPECT_EQ(board.Read(0x184B), 0u);
    board.Write(kControl, 0);
    EXPECT_FALSE(board.Blocks().ChipPower().Off());
    EXPECT_EQ(board.Read(kControl), 0x1F00u);
    EXPECT_EQ(board.Read(0x184B), 0x5Au);
}

TEST(VarrowBaco, TheStrapNamesACapablePartUnlessTheBoardSaysOtherwise)
{
    EXPECT_EQ(VarrowBoard().Read(kStrap), 0x2u);
    EXPECT_EQ(VarrowBoard(nlohmann::json::object({{"baco_capable", false}})).Read(kStrap), 0u);
}

TEST(VarrowBaco, TheSpllChangeStatusFollowsTheChangeRequests)
{
    VarrowBoard board;
    board.SetSmc(0xC050015C, 0xF0);
    EXPECT_EQ(board.Smc(0xC050015C), 0xF0u);
    for (const std::uint32_t request : {1u << 22, 1u << 23}) {
        board.SetSmc(0xC0500144, request | 0x5);
        EXPECT_EQ(board.Smc(0xC050015C), 0xF2u) << request;
    }
    board.Blocks().SpllStatus().SetNever(true);
    EXPECT_EQ(board.Smc(0xC050015C), 0xF0u);
    board.Blocks().SpllStatus().SetNever(false);
    board.SetSmc(0xC0500144, 0x5);
    EXPECT_EQ(board.Smc(0xC050015C), 0xF0u);
}

// The BIOS scratch registers the BACO exit clears are plain.
TEST(VarrowBaco, TheScratchRegistersArePlain)
{
    VarrowBoard board;
    for (std::uint32_t index = 0x5C9; index <= 0x5D8; ++index) {
        board.Write(index, index);
        EXPECT_EQ(board.Read(index), index);
    }
}

}  // namespace
