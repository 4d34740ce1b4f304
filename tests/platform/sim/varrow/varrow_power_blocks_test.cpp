// The simulated Hirvale SMC of the Varrow GPUs at its registers: its RAM behind the back end's
// pair and its increment, the start of its firmware and its knobs, the mailbox and the SVI2
// registers of the SMC space.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::Machine;
using pravik::sim::Svi2Interface;
using pravik::sim::VarrowPowerBlocks;
using pravik::sim::VarrowRegisterBlock;
using pravik::test::SimGpu;
using testing::ElementsAre;

constexpr std::uint32_t kVarrowPowerBlocksIndex = 0x80;
constexpr std::uint32_t kVarrowPowerBlocksData = 0x81;
constexpr std::uint32_t kToolIndex = 0x82;
constexpr std::uint32_t kToolData = 0x83;
constexpr std::uint32_t kVarrowPowerBlocksAccessControl = 0x90;
constexpr std::uint32_t kVarrowPowerBlocksMessage = 0x94;
constexpr std::uint32_t kVarrowPowerBlocksResponse = 0x95;
constexpr std::uint32_t kArgument = 0xA4;

// The GPU's register model, reached by dword index; SMC words through the back end's pair.
class Smc {
public:
    explicit Smc(const nlohmann::json& params = nlohmann::json::object())
        : m_machine(Machine::FromJson(SimGpu::Description(params, "varrow_registers"))),
          m_gpu(*pravik::sim::FindModel<VarrowRegisterBlock>(*m_machine, SimGpu::kBar))
    {
    }
    std::uint32_t Read(std::uint32_t index)
    {
        return static_cast<std::uint32_t>(m_gpu.Read(index * 4, 4));
    }
    void Write(std::uint32_t index, std::uint32_t value) { m_gpu.Write(index * 4, 4, value); }
    std::uint32_t Word(std::uint32_t address)
    {
        Write(kVarrowPowerBlocksIndex, address);
        return Read(kVarrowPowerBlocksData);
    }
    void SetWord(std::uint32_t address, std::uint32_t value)
    {
        Write(kVarrowPowerBlocksIndex, address);
        Write(kVarrowPowerBlocksData, value);
    }
    // A message and the response it reads back at once.
    std::uint32_t Send(std::uint32_t message)
    {
        Write(kVarrowPowerBlocksMessage, message);
        return Read(kVarrowPowerBlocksResponse);
    }
    VarrowPowerBlocks& Blocks() { return m_gpu.Blocks<VarrowPowerBlocks>(); }

private:
    std::unique_ptr<Machine> m_machine;
    VarrowRegisterBlock& m_gpu;
};

// With 0x90 bit 0 set each data access moves the address on by a dword; the tools' pair sees
// the same RAM.
TEST(VarrowSmcRam, TheBackEndPairIncrementsWhileBitZeroOfTheControlIsSet)
{
    Smc smc;
    smc.Write(kVarrowPowerBlocksAccessControl, 1);
    smc.Write(kVarrowPowerBlocksIndex, 0x20000);
    for (const std::uint32_t value : {0x11223344u, 0x55667788u, 0x99AABBCCu}) {
        smc.Write(kVarrowPowerBlocksData, value);
    }
    EXPECT_EQ(smc.Read(kVarrowPowerBlocksIndex), 0x2000Cu);
    smc.Write(kVarrowPowerBlocksAccessControl, 0);
    EXPECT_EQ(smc.Word(0x20004), 0x55667788u);
    EXPECT_EQ(smc.Read(kVarrowPowerBlocksIndex), 0x20004u);
    smc.Write(kToolIndex, 0x20008);
    EXPECT_EQ(smc.Read(kToolData), 0x99AABBCCu);
    EXPECT_EQ(smc.Blocks().Ram().Read(0x20000), 0x11223344u);
}

// The boot ROM is done at power-on; other bits of the word stay as the board gives them.
TEST(VarrowSmcRam, TheBootStatusSaysTheBootRomIsDone)
{
    EXPECT_EQ(Smc().Word(VarrowPowerBlocks::kBootStatus), 0x80u);
    Smc given(nlohmann::json::object({{"smc_registers", {{"0xC0000004", "0x3"}}}}));
    EXPECT_EQ(given.Word(VarrowPowerBlocks::kBootStatus), 0x83u);
}

// The start sequence: reset held and clock stopped, the clock started, the reset released.
TEST(VarrowSmcFirmware, StartsOnceOutOfResetWithItsClockRunning)
{
    Smc smc;
    smc.SetWord(VarrowPowerBlocks::kStartedFlag, 0x1234560);
    smc.SetWord(VarrowPowerBlocks::kClockWord, 1);
    smc.SetWord(VarrowPowerBlocks::kResetWord, 1);
    smc.SetWord(VarrowPowerBlocks::kClockWord, 0);
    EXPECT_EQ(smc.Word(VarrowPowerBlocks::kProgramCounter), 0u);
    smc.SetWord(VarrowPowerBlocks::kResetWord, 0);
    EXPECT_EQ(smc.Word(VarrowPowerBlocks::kProgramCounter), VarrowPowerBlocks::kMainLoop);
    EXPECT_EQ(smc.Word(VarrowPowerBlocks::kStartedFlag), 0x1234561u);
    smc.SetWord(VarrowPowerBlocks::kResetWord, 1);
    EXPECT_EQ(smc.Word(VarrowPowerBlocks::kProgramCounter), 0u);
}

// Released with its clock stopped, or a firmware that stays halted, the SMC does not start; a
// write of another own word starts nothing.
TEST(VarrowSmcFirmware, DoesNotStartWhileStoppedOrHalted)
{
    Smc stopped;
    stopped.SetWord(VarrowPowerBlocks::kClockWord, 1);
    stopped.SetWord(VarrowPowerBlocks::kResetWord, 0);
    stopped.SetWord(0x80000010, 1);
    EXPECT_EQ(stopped.Word(VarrowPowerBlocks::kProgramCounter), 0u);
    Smc halted(nlohmann::json::object({{"smc_stays_halted", true}}));
    halted.SetWord(VarrowPowerBlocks::kResetWord, 0);
    EXPECT_EQ(halted.Word(VarrowPowerBlocks::kProgramCounter), 0u);
    EXPECT_EQ(halted.Word(VarrowPowerBlocks::kStartedFlag), 0u);
}

TEST(VarrowSmcFirmware, RunsFromTheStartWhenTheBoardSaysSo)
{
    Smc smc(nlohmann::json::object({{"smc_running", true}}));
    EXPECT_EQ(smc.Word(VarrowPowerBlocks::kProgramCounter), VarrowPowerBlocks::kMainLoop);
    EXPECT_EQ(smc.Word(VarrowPowerBlocks::kStartedFlag), 1u);
}

// A message clears the response; the answer is 1, or the board's scripted answer; each
// message is logged with its argument.
TEST(VarrowSmcMailbox, AnswersEachMessageAsScripted)
{
    Smc smc(nlohmann::json::object({{"smc_answers", {{"0x14E", 255}, {"0x150", 254}}}}));
    smc.Write(kArgument, 7);
    EXPECT_EQ(smc.Send(0x145), 1u);
    EXPECT_EQ(smc.Send(0x14E), 0xFFu);
    EXPECT_EQ(smc.Send(0x150), 0xFEu);
    ASSERT_EQ(smc.Blocks().Smc().Log().size(), 3u);
    EXPECT_THAT(smc.Blocks().Smc().Log()[0].arguments, ElementsAre(7u));
}

// Clock stopped (at start or later) or held in reset: the message is taken but never answered.
TEST(VarrowSmcMailbox, AnswersNothingWhileStoppedOrInReset)
{
    Smc stopped(nlohmann::json::object({{"smc_clock_stopped", true}}));
    stopped.Write(kVarrowPowerBlocksResponse, 1);
    EXPECT_EQ(stopped.Send(0x5D), 0u);
    Smc reset;
    reset.SetWord(VarrowPowerBlocks::kResetWord, 1);
    EXPECT_EQ(reset.Send(0x5D), 0u);
    reset.SetWord(VarrowPowerBlocks::kResetWord, 0);
    EXPECT_EQ(reset.Send(0x5D), 1u);
}

// A VDDC command through the SMC space reaches the regulator and the status reads it back.
TEST(VarrowSvi2, TheSmcSpaceDrivesTheRegulators)
{
    Smc smc;
    smc.SetWord(Svi2Interface::kCommand, 1u << 10 | 1u << 8 | 0x40);
    EXPECT_EQ(smc.Blocks().Svi2().VDDCVid(), 0x40u);
    EXPECT_EQ(smc.Word(Svi2Interface::kStatus) & 0xFFu, 0x40u);
}

}  // namespace
