// The simulated SMC of the Gorvale GPUs at its registers: the two pairs onto its memory, the
// firmware header, the mailbox whose response a message leaves alone, and the control words
// the power-state back end starts and halts it by.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/gorvale/gorvale_register_block.h"
#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"
#include "pravik/platform/sim/machine.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::GorvaleRegisterBlock;
using pravik::sim::GorvaleSmcBlocks;
using pravik::sim::Machine;
using pravik::test::SimGpu;

constexpr std::uint32_t kPlainIndex = 0x80;
constexpr std::uint32_t kPlainData = 0x81;
constexpr std::uint32_t kGorvaleSmcBlocksIndex = 0x82;
constexpr std::uint32_t kGorvaleSmcBlocksAccessControl = 0x8A;
constexpr std::uint32_t kGorvaleSmcBlocksMessage = 0x8B;
constexpr std::uint32_t kGorvaleSmcBlocksResponse = 0x8C;
constexpr std::uint32_t kResetWord = 0x80000000;
constexpr std::uint32_t kClockWord = 0x80000004;
constexpr std::uint32_t kClockActive = 1u << 24;

struct GorvaleSmcBar {
    explicit GorvaleSmcBar(const nlohmann::json& params = nlohmann::json::object())
        : machine(Machine::FromJson(SimGpu::Description(params, "gorvale_registers")))
    {
    }
    std::uint32_t Read(std::uint32_t index)
    {
        return static_cast<std::uint32_t>(machine->Memory().Read(SimGpu::kBar + index * 4, 4));
    }
    void Write(std::uint32_t index, std::uint32_t value)
    {
        machine->Memory().Write(SimGpu::kBar + index * 4, 4, value);
    }
    // An SMC word through the back end's pair.
    std::uint32_t Word(std::uint32_t address)
    {
        Write(kPlainIndex, address);
        return Read(kPlainData);
    }
    void SetWord(std::uint32_t address, std::uint32_t value)
    {
        Write(kPlainIndex, address);
        Write(kPlainData, value);
    }
    std::uint32_t Answer(std::uint32_t message)
    {
        Write(kGorvaleSmcBlocksResponse, 0);
        Write(kGorvaleSmcBlocksMessage, message);
        return Read(kGorvaleSmcBlocksResponse);
    }
    GorvaleSmcBlocks& Smc()
    {
        return pravik::sim::FindModel<GorvaleRegisterBlock>(*machine, SimGpu::kBar)
            ->Blocks<GorvaleSmcBlocks>();
    }

    std::unique_ptr<Machine> machine;
};

// The power-state back end moves 0x80/0x81 on with bit 0 of 0x8A, the tools 0x82/0x83 with
// bit 8: each pair moves on only with its own bit, and both reach the one memory.
TEST(GorvaleSmcBlocks, EachPairMovesOnOnlyWithItsOwnBitOf8A)
{
    struct Case {
        std::uint32_t index;
        std::uint32_t accessControl;
        std::uint32_t second;  // the second read
        std::uint32_t latch;   // after the two reads
    };
    for (const Case& c :
         {Case{kPlainIndex, 0, 0x11, 0x30000}, Case{kPlainIndex, 0x100, 0x11, 0x30000},
          Case{kPlainIndex, 1, 0x22, 0x30008}, Case{kGorvaleSmcBlocksIndex, 0, 0x11, 0x30000},
          Case{kGorvaleSmcBlocksIndex, 1, 0x11, 0x30000},
          Case{kGorvaleSmcBlocksIndex, 0x100, 0x22, 0x30008}}) {
        GorvaleSmcBar bar(nlohmann::json{{"smc_ram", {{"0x30000", 0x11}, {"0x30004", 0x22}}}});
        bar.Write(kGorvaleSmcBlocksAccessControl, c.accessControl);
        bar.Write(c.index, 0x30000);
        EXPECT_EQ(bar.Read(c.index + 1), 0x11u) << c.index << " " << c.accessControl;
        EXPECT_EQ(bar.Read(c.index + 1), c.second) << c.index << " " << c.accessControl;
        EXPECT_EQ(bar.Read(c.index), c.latch) << c.index << " " << c.accessControl;
        bar.Write(c.index + 1, 0x33);
        EXPECT_EQ(bar.Smc().Memory().Read(c.latch), 0x33u) << c.index << " " << c.accessControl;
    }
    GorvaleSmcBar bar;
    bar.Write(kPlainIndex, 0x10000);
    EXPECT_EQ(bar.Read(kPlainData), GorvaleSmcBlocks::kVersion) << "the header's first word";
}

TEST(GorvaleSmcBlocks, AMessageKeepsTheOldResponseUntilItIsAnsweredAndAHaltedSmcAnswersNothing)
{
    GorvaleSmcBar bar;
    bar.Smc().Smc().SetScript(0x5C, {pravik::sim::Mailbox::Answer::kNotOk, 3, {}});
    bar.Write(kGorvaleSmcBlocksMessage, 0x5C);
    EXPECT_EQ(bar.Read(kGorvaleSmcBlocksResponse), 3u);
    bar.Smc().Smc().SetScript(0x5D, {pravik::sim::Mailbox::Answer::kNever, {}, {}});
    bar.Write(kGorvaleSmcBlocksMessage, 0x5D);
    EXPECT_EQ(bar.Read(kGorvaleSmcBlocksResponse), 3u);

    bar.Write(kGorvaleSmcBlocksResponse, 0);
    bar.Smc().SetHalted(true);
    bar.Write(kGorvaleSmcBlocksMessage, 0x55);
    EXPECT_EQ(bar.Read(kGorvaleSmcBlocksResponse), 0u);
    bar.Smc().SetHalted(false);
    bar.Write(kGorvaleSmcBlocksMessage, 0x55);
    EXPECT_EQ(bar.Read(kGorvaleSmcBlocksResponse), 1u);
    EXPECT_EQ(bar.Smc().Smc().Log().size(), 4u);
}

// The back end's start sequence: reset and clock stop set, then cleared. The SMC then runs
// (its clock bit 24 set, messages answered) unless the board keeps it halted; a board whose
// SMC starts in reset answers nothing before the sequence.
TEST(GorvaleSmcBlocks, TheStartSequenceRunsTheSmcUnlessTheBoardKeepsItHalted)
{
    struct Case {
        const char* param;
        std::uint32_t answerBefore;
        std::uint32_t resetAfter;
        std::uint32_t answerAfter;
    };
    for (const Case& c : {Case{nullptr, 1, 0, 1}, Case{"smc_in_reset", 0, 0, 1},
                          Case{"smc_stays_halted", 0, 1, 0}}) {
        GorvaleSmcBar bar(c.param == nullptr ? nlohmann::json::object()
                                             : nlohmann::json::object({{c.param, true}}));
        SCOPED_TRACE(c.param == nullptr ? "running" : c.param);
        EXPECT_EQ(bar.Answer(0x5D), c.answerBefore);
        bar.SetWord(kResetWord, 1);
        bar.SetWord(kClockWord, 1);
        EXPECT_EQ(bar.Word(kClockWord) & kClockActive, 0u);
        bar.SetWord(kResetWord, 0);
        bar.SetWord(kClockWord, 0);
        EXPECT_EQ(bar.Word(kResetWord), c.resetAfter);
        EXPECT_EQ(bar.Word(kClockWord), kClockActive);
        EXPECT_EQ(bar.Answer(0x5D), c.answerAfter);
    }
}

TEST(GorvaleSmcBlocks, AHaltStopsTheClockUntilTheResume)
{
    GorvaleSmcBar bar;
    EXPECT_EQ(bar.Word(kClockWord), kClockActive);
    EXPECT_EQ(bar.Answer(0x10), 1u);
    EXPECT_EQ(bar.Word(kClockWord), 0u);
    EXPECT_EQ(bar.Answer(0x11), 1u);
    EXPECT_EQ(bar.Word(kClockWord), kClockActive);
}

}  // namespace
