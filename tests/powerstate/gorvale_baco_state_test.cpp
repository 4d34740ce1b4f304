// BACO through the Gorvale back end's slots on the manager over a simulated Borrak with a
// test-only SMC: the reset of the initial SMC level to the boot generation before DPM ends,
// the BACO state patched from the boot level, the request flag and the skip-hardware entry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/powerstate/common/baco_commands.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/gorvale/gorvale_baco_state.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "tests/powerstate/gorvale_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::SizeIs;

// Runs the BACO calls that ZylGorvale_FillBacoSlots puts on the manager, plus the reset task that
// reads the same record. SetUp seeds data.BACOS with a boot level and packed flags and starts the
// SMC. Each test then alters a flag or the best match and compares the answer with the SMC
// messages, SMC memory, the log or the power state the call filled in.
constexpr std::uint32_t kGorvaleBacoStateTable = 0x1000;

class GorvaleBacoState : public GorvaleSmcManager {
protected:
    void SetUp() override
    {
        StartGorvale(BaseImage());
        data.stateTableStart = kGorvaleBacoStateTable;
        data.BACOS.bestMatch = 0xFFFF;
        // The patched state is later expected to have 4 lanes, the value at bit 16, and generation
        // index 1, where bit 24 holds 2.
        data.BACOS.flags = 2u << 24 | 4u << 16;
        data.BACOS.bootLevel = {15000, 30000, 900, 950, 0, 0};
        ZylGorvale_FillBacoSlots(Manager());
        RunSmc();
    }
};

TEST_F(GorvaleBacoState, TheResetUploadsTheBootGenerationOnlyForARequestedBaco)
{
    // Generation 2 differs from the boot level's 0, so a change to the cached level would show.
    data.smcStateTable.initialState.level.pcieGen = 2;
    ASSERT_EQ(TF_ZylGorvale_ResetToDefaults(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_THAT(Messages(), ElementsAre(GorvaleSmc_Disable));

    ASSERT_EQ(Manager()->functions.setBACOFlag(Manager(), 1), 1u);
    data.BACOS.flags |= ZylGorvale_BacoBootGenDiffers;
    ASSERT_EQ(TF_ZylGorvale_ResetToDefaults(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    // Messages() keeps everything sent in the test: the first Disable belongs to the earlier
    // reset. The level is changed between Halt and the resume pair, before DPM is disabled.
    EXPECT_THAT(Messages(),
                ElementsAre(GorvaleSmc_Disable, GorvaleSmc_Halt, GorvaleSmc_ResumeRequest,
                            GorvaleSmc_Resume, GorvaleSmc_Disable));
    // The level's first word: MC set, watermark, PCIe generation 0 (the boot level's).
    EXPECT_EQ(Ram(kGorvaleBacoStateTable + 188) >> 8 & 0xFFu, 0u);
    EXPECT_EQ(data.smcStateTable.initialState.level.pcieGen, 0u);

    ASSERT_EQ(Manager()->functions.setBACOFlag(Manager(), 0), 1u);
    EXPECT_EQ(data.BACOS.flags & BACO_Flag_Requested, 0u);
    smc->SetScript(GorvaleSmc_Disable, {pravik::sim::Mailbox::Answer::kNotOk, std::nullopt, {}});
    EXPECT_EQ(TF_ZylGorvale_ResetToDefaults(Manager(), nullptr, nullptr, nullptr, 1), 2u);
}

TEST_F(GorvaleBacoState, TheBacoStateIsTheBootLevelAtTheBacoLanesAndGeneration)
{
    // The back end's part lies in the same zeroed buffer behind the common state, so `part` sees
    // what each patch call writes, even the magic and lanes set by the call that answers 7.
    std::vector<std::uint8_t> bytes(sizeof(ZYM_PowerState) + sizeof(ZylGorvalePowerState));
    auto* state = reinterpret_cast<ZYM_PowerState*>(bytes.data());
    const ZylGorvalePowerState& part = *ZylGorvale_StateOf(state);
    EXPECT_EQ(Manager()->functions.patchBACOState(Manager(), state), 7u);
    EXPECT_THAT(LogLines("Failed to find a suitable state."), SizeIs(1));
    EXPECT_EQ(state->pcieLanes, 4u);
    EXPECT_EQ(part.magic, ZylGorvale_Magic);
    EXPECT_EQ(part.performanceLevelCount, 0u);

    // 900 equals the third value of bootLevel, which gives the patch a match that 0xFFFF did not.
    data.BACOS.bestMatch = 900;
    ASSERT_EQ(Manager()->functions.patchBACOState(Manager(), state), 1u);
    EXPECT_EQ(part.performanceLevelCount, 1u);
    EXPECT_EQ(part.performanceLevels[0].engineClock, 30000u);
    EXPECT_EQ(part.performanceLevels[0].pcieGen, 1u);
    EXPECT_EQ(part.pcieLanes, 4u);
}

TEST_F(GorvaleBacoState, SkippingTheHardwareEntersAndLeavesWithoutATable)
{
    data.BACOS.flags |= BACO_Flag_SkipHardware;
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(Manager()->functions.enterBACOState(Manager()), 1u);
    ASSERT_EQ(Manager()->functions.exitBACOState(Manager()), 1u);
    EXPECT_THAT(LogLines("Fake Hardware BACO Entry."), SizeIs(1));
    EXPECT_THAT(LogLines("Fake Hardware BACO Exit."), SizeIs(1));
    EXPECT_THAT(RegisterWrites(0x5E8, from), SizeIs(0));
}

}  // namespace
