// The Gorvale back end's containment switches and tables on the manager over a simulated
// Borrak with a test-only SMC: the SPLL divider table from the SCLK words of command 60's
// dividers, the DTE table upload and its fall-back, the near-TDP words, and the messages that
// turn power containment, CAC, its long-term average and DTE on and off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/powerstate/gorvale_cac.h"
#include "pravik/powerstate/gorvale_cacleakage.h"
#include "pravik/powerstate/gorvale_smc.h"
#include "pravik/powerstate/processwmtables.h"
#include "pravik/powerstate/zym_frontend.h"
#include "tests/powerstate/gorvale_fixture.h"
#include "tests/powerstate/gorvale_power_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kSpllTable = 0x3400;
constexpr std::uint32_t kDteTable = 0x3C00;
constexpr std::uint32_t kStateTable = 0x1000;

class GorvaleContainment : public GorvaleSmcManager {
protected:
    void SetUp() override
    {
        StartGorvale(BaseImage().SetCommandTableSource(60, kGorvaleDividerSource));
        data.loadtrim.spllTableStart = kSpllTable;
        data.dteConfigurationStart = kDteTable;
        data.stateTableStart = kStateTable;
        RunSmc();
    }
    WM_Result Run(ZYM_TaskFunction task, void* input = nullptr)
    {
        return task(Manager(), input, nullptr, nullptr, 1);
    }
};

TEST_F(GorvaleContainment, TheSpllTableHoldsTheDividersOfEvery512Step)
{
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    ASSERT_EQ(Run(TF_ZylGorvale_InitSmcSpllTable), 1u);
    for (const std::uint32_t i : {1u, 100u, 255u}) {
        GorvaleSmcSclkValue sclk{};
        ASSERT_EQ(ZylGorvale_CalculateSCLKParams(Manager(), 512 * i, &sclk), 1u);
        const std::uint32_t control = __builtin_bswap32(sclk.vCG_SPLL_FUNC_CNTL);
        const std::uint32_t feedback = __builtin_bswap32(sclk.vCG_SPLL_FUNC_CNTL_3);
        EXPECT_EQ(Ram(kSpllTable + 4 * i) >> 25, (control >> 20) & 0x7Fu) << i;
        EXPECT_EQ(Ram(kSpllTable + 4 * i) & 0x1FFFFFFu, (feedback & 0x3FFE000u) >> 1) << i;
    }
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 12)));

    data.loadtrim.spllTableStart = 0;
    EXPECT_EQ(Run(TF_ZylGorvale_InitSmcSpllTable), 2u);
    EXPECT_THAT(LogLines("No SMC SPLL divider table."), SizeIs(1));
    EXPECT_THAT(LogLines("Power containment disabled due to SPLL divider table init failure."),
                SizeIs(1));
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 12)));
}

TEST_F(GorvaleContainment, TheDteTableIsUploadedOrDteTurnedOff)
{
    ZylGorvaleDteData dte{};
    dte.K = 7;
    dte.T0 = 40;
    data.dteData = &dte;
    ZYM_SetCap(Manager(), ZYM_CAP(2, 24));
    ASSERT_EQ(Run(TF_ZylGorvale_InitializeSmcDteTables), 1u);
    EXPECT_THAT(RamWords(kDteTable + 40, 2), ElementsAre(5u, 40u));
    EXPECT_THAT(LogLines("DTE Table size too big, truncating."), SizeIs(1));

    // No stage: 2 with DTE left on; a failed upload turns it off; so does a missing record.
    dte.K = 0;
    EXPECT_EQ(Run(TF_ZylGorvale_InitializeSmcDteTables), 2u);
    EXPECT_THAT(LogLines("Invalid DTE table size"), SizeIs(1));
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 24)));
    dte.K = 1;
    data.dteConfigurationStart = kGorvaleRamLimit;
    EXPECT_EQ(Run(TF_ZylGorvale_InitializeSmcDteTables), 2u);
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 24)));
    EXPECT_THAT(LogLines("Failed to initialze DTE tables, disabling DTE!"), SizeIs(1));
    data.dteData = nullptr;
    ZYM_SetCap(Manager(), ZYM_CAP(2, 24));
    EXPECT_EQ(Run(TF_ZylGorvale_InitializeSmcDteTables), 1u);
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 24)));
}

TEST_F(GorvaleContainment, TheNearTdpWordsFollowTheAdjustedLimit)
{
    Manager()->platformDescriptor.nearTDPLimitAdjusted = 150;
    data.loadtrim.tdpSafeLimitPercent = 80;
    ASSERT_EQ(Run(TF_ZylGorvale_PopulateSmcTDPLimits_2), 1u);
    EXPECT_THAT(RamWords(kStateTable + 168, 2), ElementsAre(0u, 0u));
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    ASSERT_EQ(Run(TF_ZylGorvale_PopulateSmcTDPLimits_2), 1u);
    EXPECT_THAT(RamWords(kStateTable + 168, 2), ElementsAre(150000u, 120000u));
}

TEST_F(GorvaleContainment, SwitchesSendTheirMessagesAndFollowTheAnswers)
{
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    ZYM_SetCap(Manager(), ZYM_CAP(2, 14));
    ZYM_SetCap(Manager(), ZYM_CAP(2, 24));
    data.loadtrim.enableCacLongTermAverage = 1;
    ASSERT_EQ(Run(TF_ZylGorvale_EnablePowerContainment), 1u);
    ASSERT_EQ(Run(TF_ZylGorvale_EnableSmcCac), 1u);
    EXPECT_EQ(data.loadtrim.powerContainmentEnabledInSmc, 1u);
    EXPECT_EQ(data.loadtrim.cacEnabledInSmc, 1u);
    ASSERT_EQ(Run(TF_ZylGorvale_DisableSmcCac), 1u);
    ASSERT_EQ(Run(TF_ZylGorvale_DisablePowerContainment), 1u);
    EXPECT_THAT(Messages(), ElementsAre(0x59, 0x6E, 0x53, 0x87, 0x88, 0x54, 0x6F, 0x5A));
    // Nothing enabled: the disables send nothing.
    ASSERT_EQ(Run(TF_ZylGorvale_DisableSmcCac), 1u);
    ASSERT_EQ(Run(TF_ZylGorvale_DisablePowerContainment), 1u);
    EXPECT_THAT(Messages(), SizeIs(8));

    // A refused CAC enable answers 2 and leaves CAC off; a refused average turns it off.
    smc->SetScript(0x53, {sim::Mailbox::Answer::kNotOk, std::nullopt, {}});
    smc->SetScript(0x6E, {sim::Mailbox::Answer::kNotOk, std::nullopt, {}});
    EXPECT_EQ(Run(TF_ZylGorvale_EnableSmcCac), 2u);
    EXPECT_EQ(data.loadtrim.cacEnabledInSmc, 0u);
    EXPECT_EQ(data.loadtrim.enableCacLongTermAverage, 0u);
    EXPECT_THAT(LogLines("Failed to enable CAC in SMC."), SizeIs(1));
}

TEST_F(GorvaleContainment, AQvxStateSkipsTheEnablesWhileQvxLoadtrimIsOff)
{
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    ZYM_SetCap(Manager(), ZYM_CAP(2, 14));
    data.loadtrim.disableQvxLoadtrim = 1;
    std::vector<std::uint8_t> bytes(sizeof(ZYM_PowerState) + sizeof(ZylGorvalePowerState));
    auto* part = reinterpret_cast<ZylGorvalePowerState*>(bytes.data() + sizeof(ZYM_PowerState));
    part->magic = ZylGorvale_Magic;
    part->QvxClocks = {40000, 30000};
    auto* state = reinterpret_cast<ZYM_PowerState*>(bytes.data());
    ZYM_PowerStatePair pair{state, state};
    ASSERT_EQ(Run(TF_ZylGorvale_EnablePowerContainment, &pair), 1u);
    ASSERT_EQ(Run(TF_ZylGorvale_EnableSmcCac, &pair), 1u);
    EXPECT_THAT(Messages(), IsEmpty());
    part->QvxClocks.DCLK = 0;
    ASSERT_EQ(Run(TF_ZylGorvale_EnablePowerContainment, &pair), 1u);
    EXPECT_THAT(Messages(), ElementsAre(0x59));
}

}  // namespace
