// The simulated SMC of the Gorvale GPUs at its registers: the two pairs onto its memory, the
// firmware header, and the mailbox whose response a message leaves alone.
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
constexpr std::uint32_t kIndex = 0x82;
constexpr std::uint32_t kData = 0x83;
constexpr std::uint32_t kAccessControl = 0x8A;
constexpr std::uint32_t kMessage = 0x8B;
constexpr std::uint32_t kResponse = 0x8C;

struct Bar {
    explicit Bar(const nlohmann::json& params = nlohmann::json::object())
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
    GorvaleSmcBlocks& Smc()
    {
        return pravik::sim::FindModel<GorvaleRegisterBlock>(*machine, SimGpu::kBar)
            ->Blocks<GorvaleSmcBlocks>();
    }

    std::unique_ptr<Machine> machine;
};

TEST(GorvaleSmcBlocks, OnlyThePairAt82MovesOnAndOnlyWhile8ABit8IsSet)
{
    Bar bar(nlohmann::json{{"smc_ram", {{"0x30000", 0x11}, {"0x30004", 0x22}}}});
    bar.Write(kPlainIndex, 0x30000);
    EXPECT_EQ(bar.Read(kPlainData), 0x11u);
    EXPECT_EQ(bar.Read(kPlainData), 0x11u);
    bar.Write(kIndex, 0x30000);
    EXPECT_EQ(bar.Read(kData), 0x11u);
    EXPECT_EQ(bar.Read(kData), 0x11u);
    bar.Write(kAccessControl, 0x100);
    EXPECT_EQ(bar.Read(kData), 0x11u);
    EXPECT_EQ(bar.Read(kData), 0x22u);
    EXPECT_EQ(bar.Read(kIndex), 0x30008u);
    bar.Write(kData, 0x33);
    EXPECT_EQ(bar.Smc().Memory().Read(0x30008), 0x33u);
    bar.Write(kPlainIndex, 0x10000);
    EXPECT_EQ(bar.Read(kPlainData), GorvaleSmcBlocks::kVersion) << "the header's first word";
}

TEST(GorvaleSmcBlocks, AMessageKeepsTheOldResponseUntilItIsAnsweredAndAHaltedSmcAnswersNothing)
{
    Bar bar;
    bar.Smc().Smc().SetScript(0x5C, {pravik::sim::Mailbox::Answer::kNotOk, 3, {}});
    bar.Write(kMessage, 0x5C);
    EXPECT_EQ(bar.Read(kResponse), 3u);
    bar.Smc().Smc().SetScript(0x5D, {pravik::sim::Mailbox::Answer::kNever, {}, {}});
    bar.Write(kMessage, 0x5D);
    EXPECT_EQ(bar.Read(kResponse), 3u);

    bar.Write(kResponse, 0);
    bar.Smc().SetHalted(true);
    bar.Write(kMessage, 0x55);
    EXPECT_EQ(bar.Read(kResponse), 0u);
    bar.Smc().SetHalted(false);
    bar.Write(kMessage, 0x55);
    EXPECT_EQ(bar.Read(kResponse), 1u);
    EXPECT_EQ(bar.Smc().Smc().Log().size(), 4u);
}

}  // namespace
