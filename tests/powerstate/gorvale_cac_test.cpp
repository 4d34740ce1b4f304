// The Gorvale back end's containment switches and tables on the manager over a simulated
// Borrak with a test-only SMC: the SPLL divider table from the SCLK words of command 60's
// dividers, the DTE table upload and its fall-back, the near-TDP words, and the messages that
// turn power containment, CAC, its long-term average and DTE on and off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_cac.h"
#include "pravik/powerstate/gorvale/gorvale_cacleakage.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "pravik/powerstate/gorvale/gorvale_variant.h"
#include "tests/powerstate/gorvale_fixture.h"
#include "tests/powerstate/gorvale_power_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Runs the tasks that fill the SMC's SPLL, DTE, CAC and TDP tables and switch the matching
// features, then checks SMC memory, messages, log lines and capability bits. GorvaleContainment
// gives the tables fixed SMC addresses and tests tasks under capabilities set by hand.
// GorvaleLoadtrimDefaults adds a leakage table and runs the defaults step, which sets the
// capabilities from the board's records and registry keys. Capability 2:12 stands for power
// containment, 2:14 for CAC and 2:24 for DTE; a table that cannot be built clears bits again, so
// the tests look at them after the task as well as before.
constexpr std::uint32_t kGorvaleCacSpllTable = 0x3400;
constexpr std::uint32_t kDteTable = 0x3C00;
constexpr std::uint32_t kGorvaleCacStateTable = 0x1000;
constexpr std::uint32_t kGorvaleCacCacTable = 0x4000;
constexpr std::uint32_t kPapm = 0x4800;

class GorvaleContainment : public GorvaleSmcManager {
protected:
    void SetUp() override
    {
        // The SPLL test needs dividers from command 60, so the image gets a source for that table
        // before the manager starts.
        StartGorvale(BaseImage().SetCommandTableSource(60, kGorvaleDividerSource));
        data.loadtrim.spllTableStart = kGorvaleCacSpllTable;
        data.dteConfigurationStart = kDteTable;
        data.stateTableStart = kGorvaleCacStateTable;
        RunSmc();
    }
    // Of the task arguments just the input varies here. Null means no state pair, which the enable
    // tasks accept; a ZYM_PowerStatePair lets them look at the states of a change.
    WM_Result Run(ZYM_TaskFunction task, void* input = nullptr)
    {
        return task(Manager(), input, nullptr, nullptr, 1);
    }
};

TEST_F(GorvaleContainment, TheSpllTableHoldsTheDividersOfEvery512Step)
{
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    ASSERT_EQ(Run(TF_ZylGorvale_InitSmcSpllTable), 1u);
    // Entry i describes the engine clock 512 x i, so entry 100 stands for 51200. The samples take
    // a low, a middle and a high index.
    for (const std::uint32_t i : {1u, 100u, 255u}) {
        GorvaleSmcSclkValue sclk{};
        ASSERT_EQ(ZylGorvale_CalculateSCLKParams(Manager(), 512 * i, &sclk), 1u);
        // The record holds its words in the SMC's byte order, so they are swapped back before
        // fields are cut out of them.
        const std::uint32_t control = __builtin_bswap32(sclk.vCG_SPLL_FUNC_CNTL);
        const std::uint32_t feedback = __builtin_bswap32(sclk.vCG_SPLL_FUNC_CNTL_3);
        // An entry packs two fields into one word: bits 20 to 26 of the control word go to the top
        // seven bits, and bits 13 to 25 of the feedback word move down by one to bits 12 to 24.
        // The feedback field thus ends just below bit 25, where the other begins.
        EXPECT_EQ(Ram(kGorvaleCacSpllTable + 4 * i) >> 25, (control >> 20) & 0x7Fu) << i;
        EXPECT_EQ(Ram(kGorvaleCacSpllTable + 4 * i) & 0x1FFFFFFu, (feedback & 0x3FFE000u) >> 1)
            << i;
    }
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 12)));

    // A start address of 0 counts as no table. The task then answers 2 and gives up power
    // containment, which the capability set at the top of the test makes visible.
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
    // Seven stages are more than the table takes: the upload still succeeds, with 5 stored at
    // offset 40 and T0 in the word after it.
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
    // A start at the limit of SMC memory makes the upload fail while the record itself is valid.
    data.dteConfigurationStart = kGorvaleRamLimit;
    EXPECT_EQ(Run(TF_ZylGorvale_InitializeSmcDteTables), 2u);
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 24)));
    EXPECT_THAT(LogLines("Failed to initialze DTE tables, disabling DTE!"), SizeIs(1));
    data.dteData = nullptr;
    // The failed upload has cleared the bit, so it is set again; otherwise the last check would
    // hold without the task doing anything.
    ZYM_SetCap(Manager(), ZYM_CAP(2, 24));
    EXPECT_EQ(Run(TF_ZylGorvale_InitializeSmcDteTables), 1u);
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 24)));
}

TEST_F(GorvaleContainment, TheNearTdpWordsFollowTheAdjustedLimit)
{
    Manager()->platformDescriptor.nearTDPLimitAdjusted = 150;
    data.loadtrim.tdpSafeLimitPercent = 80;
    // Without capability 2:12 the task succeeds but leaves the two words at 0. With it they hold
    // 150 x 1000 = 150000 and 80 % of that, 120000.
    ASSERT_EQ(Run(TF_ZylGorvale_PopulateSmcTDPLimits_2), 1u);
    EXPECT_THAT(RamWords(kGorvaleCacStateTable + 168, 2), ElementsAre(0u, 0u));
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    ASSERT_EQ(Run(TF_ZylGorvale_PopulateSmcTDPLimits_2), 1u);
    EXPECT_THAT(RamWords(kGorvaleCacStateTable + 168, 2), ElementsAre(150000u, 120000u));
}

TEST_F(GorvaleContainment, SwitchesSendTheirMessagesAndFollowTheAnswers)
{
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    ZYM_SetCap(Manager(), ZYM_CAP(2, 14));
    ZYM_SetCap(Manager(), ZYM_CAP(2, 24));
    data.loadtrim.enableCacLongTermAverage = 1;
    ASSERT_EQ(Run(TF_ZylGorvale_EnablePowerContainment), 1u);
    ASSERT_EQ(Run(TF_ZylGorvale_EnableSmcCac), 1u);
    // These marks record what the SMC has accepted. The disable tasks go by them, which is why a
    // second disable further down sends nothing although the capabilities are still set.
    EXPECT_EQ(data.loadtrim.powerContainmentEnabledInSmc, 1u);
    EXPECT_EQ(data.loadtrim.cacEnabledInSmc, 1u);
    ASSERT_EQ(Run(TF_ZylGorvale_DisableSmcCac), 1u);
    ASSERT_EQ(Run(TF_ZylGorvale_DisablePowerContainment), 1u);
    // Containment goes on with 0x59; the CAC enable sends 0x6E for the average, 0x53 for CAC and
    // 0x87 for DTE. Switching off runs in reverse, 0x88, 0x54, 0x6F, and then 0x5A for
    // containment.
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
    // One state stands on both sides of the pair, so the result does not depend on which side a
    // task reads.
    ZYM_PowerStatePair pair{state, state};
    ASSERT_EQ(Run(TF_ZylGorvale_EnablePowerContainment, &pair), 1u);
    ASSERT_EQ(Run(TF_ZylGorvale_EnableSmcCac, &pair), 1u);
    EXPECT_THAT(Messages(), IsEmpty());
    // Clearing DCLK alone ends the skip, though the other clock is still 40000.
    part->QvxClocks.DCLK = 0;
    ASSERT_EQ(Run(TF_ZylGorvale_EnablePowerContainment, &pair), 1u);
    EXPECT_THAT(Messages(), ElementsAre(0x59));
}

// The defaults of a board, as the back end's defaults step sets them.
class GorvaleLoadtrimDefaults : public GorvaleContainment {
protected:
    void SetUp() override
    {
        // The base SetUp starts the manager and its data, so it has to run before the fields below
        // are set.
        GorvaleContainment::SetUp();
        data.loadtrim.cacConfigTableStart = kGorvaleCacCacTable;
        data.papmParametersStart = kPapm;
        Manager()->dynamicStateInformation.CACLeakageTable = &cac.head;
        Manager()->platformDescriptor.CACLeakage = 1000;
    }
    // The board's records are chosen by chip id and revision, so both are stored before the
    // defaults step runs. A test may call this again after writing a key.
    WM_Result Defaults(std::uint32_t deviceId)
    {
        Manager()->chipId = deviceId;
        Manager()->hwRevision = 5;  // Borrak
        return ZylGorvale_InitializeLoadtrimDefaults(Manager());
    }
    // The manager gets a pointer to the head alone and the entries are read from the memory behind
    // it, so the two members must stay adjacent and the count of 3 must match the array. The first
    // value of an entry is its voltage in millivolts.
    struct {
        ZYM_CACLeakageTable head{3};
        ZYM_CACLeakageEntry entries[3] = {{900, 10}, {1000, 20}, {1150, 30}};
    } cac;
};

TEST_F(GorvaleLoadtrimDefaults, TheBoardsRecordsAndTheirKeysSetTheFeatures)
{
    // Another Borrak board than 0x6798 leaves DTE off (keys keep what they first read, so each
    // board starts a test of its own).
    ASSERT_EQ(Defaults(0x6780), 1u);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 14)));
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 24)));
    EXPECT_THAT(LogLines("DTE is not enabled!"), SizeIs(1));
    EXPECT_EQ(data.loadtrim.LoadtrimData->cacWindow, 0x00016993u);
    EXPECT_EQ(data.loadtrim.ltaWindowSize, 6u);
    EXPECT_EQ(data.loadtrim.tdpSafeLimitPercent, 80u);

    struct Case {
        const char* key;
        std::uint32_t value;
        std::uint32_t percent;
        bool message;
    };
    // 0 and 101 are refused and the default of 80 stays, while 100 is still accepted.
    for (const Case& c : {Case{"WM_TDPSafeLimitPercent", 0, 80, true},
                          Case{"WM_TDPSafeLimitPercent", 101, 80, true},
                          Case{"WM_TDPSafeLimitPercent", 100, 100, false}}) {
        GetRegistryStore(0)->WriteValue(c.key, c.value);
        // The log grows over the passes, so each pass compares with the count from before its own
        // call.
        const std::size_t before =
            LogLines("Invalid TDPSafeLimitPercent from registry, using default.").size();
        ASSERT_EQ(Defaults(0x6780), 1u);
        EXPECT_EQ(data.loadtrim.tdpSafeLimitPercent, c.percent) << c.value;
        EXPECT_EQ(LogLines("Invalid TDPSafeLimitPercent from registry, using default.").size(),
                  before + (c.message ? 1 : 0))
            << c.value;
    }
    // Power containment off by key: CAC, DTE and SQ ramping stay off too.
    GetRegistryStore(0)->WriteValue("WM_DisablePowerContainment", 1);
    // Board 0x6798 turns all four bits on by default, as the next test shows, so their absence
    // here is the key's doing.
    ASSERT_EQ(Defaults(0x6798), 1u);
    for (const std::uint32_t bit : {12u, 13u, 14u, 24u}) {
        EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, bit))) << bit;
    }
}

TEST_F(GorvaleLoadtrimDefaults, Borrak0x6798TurnsDteOnInItsOwnCopy)
{
    ASSERT_EQ(Defaults(0x6798), 1u);
    for (const std::uint32_t bit : {12u, 13u, 14u, 24u}) {
        EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, bit))) << bit;
    }
    // The record in use is the manager's own copy inside data.variant. Turning DTE on there leaves
    // what ZylGorvale_SelectVariant hands out for another board unchanged.
    EXPECT_EQ(data.dteData, &data.variant.dte);
    ZylGorvaleVariant other{};
    ZylGorvale_SelectVariant(5, 0x6780, &other);
    EXPECT_EQ(other.dte.enableDteByDefault, 0u);
}

TEST_F(GorvaleLoadtrimDefaults, TheDteUpdateTakesItsRValuesFromPl2)
{
    ZylGorvaleDteData dte{};
    dte.K = 5;
    dte.T0 = 25000;
    dte.MaxT = 100;
    Manager()->platformDescriptor.TDPLimit = 150;
    // A near limit of 200 above the TDP limit of 150 is refused, and the R values stay as they
    // were.
    Manager()->platformDescriptor.nearTDPLimit = 200;
    ZylGorvale_UpdateDTEFromPL2(Manager(), &dte);
    EXPECT_THAT(LogLines("Invalid PL2! DTE will not be updated."), SizeIs(1));
    EXPECT_EQ(dte.R[0], 0u);
    Manager()->platformDescriptor.nearTDPLimit = 120;
    ZylGorvale_UpdateDTEFromPL2(Manager(), &dte);
    EXPECT_EQ(dte.temperatureDependentCount, 3u);
    // The temperature range is 100 - 25000 / 1000 = 75. Ten percent of it over the near limit of
    // 120 is 0.0625, which with 14 fractional bits is 1024. The last stage takes thirty percent,
    // 3072.
    EXPECT_EQ(dte.R[0], (10u * 75u << 14) / 12000u);
    EXPECT_EQ(dte.R[4], (30u * 75u << 14) / 12000u);
    // The temperature-dependent values start from the last stage: index 1 holds twice 3072, 6144,
    // while index 15, past the count of 3, holds the plain 3072.
    EXPECT_EQ(dte.tdepR[1], 2 * dte.R[4]);
    EXPECT_EQ(dte.tdepR[15], dte.R[4]);
}

TEST_F(GorvaleLoadtrimDefaults, TheCacTableReachesTheSmcOrTurnsCacAndContainmentOff)
{
    // The defaults come first because the CAC task takes its window, averaging size and
    // capabilities from them.
    ASSERT_EQ(Defaults(0x6798), 1u);
    Manager()->platformDescriptor.loadLineSlope = 100;
    ASSERT_EQ(Run(TF_ZylGorvale_InitializeSmcCacTables), 1u);
    // The low 24 bits of this register receive the cacWindow of the board's record.
    EXPECT_EQ(Reg(0x22E) & 0xFFFFFFu, 0x016993u);
    // 1150 mV down to 900 x 88 %: a step of 12, the lowest column at 1150 - 31 x 12.
    EXPECT_THAT(RamWords(kGorvaleCacCacTable + 1024, 8),
                ElementsAre(778u, 12u, ZylGorvale_CalculateCacWinTime(Manager()), 4096u, 2u, 6u, 0u,
                            0x0004'0C5Fu));
    EXPECT_THAT(RamWords(kGorvaleCacCacTable + 1056, 2), ElementsAre(60u, 4u));
    EXPECT_NE(Ram(kGorvaleCacCacTable + 60) & 0xFFFFu, 0u);
    EXPECT_EQ(Ram(kGorvaleSoftRegisters + 168), ZylGorvale_GetXCLK(Manager()) / 100);

    // A lowest voltage of 0: no range.
    cac.entries[0].vddc = 0;
    EXPECT_EQ(Run(TF_ZylGorvale_InitializeSmcCacTables), 2u);
    EXPECT_THAT(LogLines("Failed to find Max/Min Voltages"), SizeIs(1));
    // Power containment goes off together with CAC when the CAC table cannot be built.
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 14)));
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 12)));
}

TEST_F(GorvaleLoadtrimDefaults, TdpLimitsAndPapmWordsReachTheStateTable)
{
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    ZYM_SetCap(Manager(), ZYM_CAP(3, 8));
    data.loadtrim.tdpSafeLimitPercent = 80;
    Manager()->platformDescriptor.TDPLimit = 150;
    Manager()->platformDescriptor.nearTDPLimitAdjusted = 130;
    Manager()->platformDescriptor.TDPUPRLimit = 20;
    Manager()->platformDescriptor.TDPAdjustment = 10;
    Manager()->platformDescriptor.TDPAdjustmentPolarity = 1;
    ZYM_PPMTable ppm{1, 2, {10, 20, 30, 40, 50, 60, 70, 80}};
    Manager()->dynamicStateInformation.ppmTable = &ppm;
    ASSERT_EQ(Run(TF_ZylGorvale_PopulateSmcTDPLimits), 1u);
    // The limit rises by 10 % from 150 to 165. The near limit moves by the same 15, from 130 to
    // 145, and the third word is 80 % of that, 116. All are stored times 1000.
    EXPECT_THAT(RamWords(kGorvaleCacStateTable + 164, 3), ElementsAre(165000u, 145000u, 116000u));
    EXPECT_THAT(RamWords(kPapm, 6), ElementsAre(60u, 0xFFFFFFFFu, 0xFFFFFFFFu, 80u, 95u, 5u));
    // An adjustment of 30 lies above the TDPUPRLimit of 20, so the task refuses it.
    Manager()->platformDescriptor.TDPAdjustment = 30;
    EXPECT_EQ(Run(TF_ZylGorvale_PopulateSmcTDPLimits), 2u);
    EXPECT_THAT(LogLines("TDP adjustment exceeds TDP UPR limit"), SizeIs(1));
    // ppm lives on this test's stack, so the manager must not keep the pointer beyond it.
    Manager()->dynamicStateInformation.ppmTable = nullptr;
}

TEST_F(GorvaleLoadtrimDefaults, CacRegistersAreReadModifiedAndWritten)
{
    SetReg(0x90, 0xFFFF0000u);
    // The entry names a register, a mask, a shift and a value: 0x1AB shifted by 8 and masked with
    // 0xFF00 is 0xAB00, which joins the 0xFFFF0000 already there. The second entry ends the list.
    const ZylGorvaleCacConfigReg table[] = {{0x90, 0x0000FF00u, 8, 0x1AB, 0},
                                            {ZylGorvale_CacConfigEnd, 0, 0, 0, 0}};
    ASSERT_EQ(ZylGorvale_ProgramCACConfigRegisters(Manager(), table), 1u);
    EXPECT_EQ(Reg(0x90), 0xFFFFAB00u);
    EXPECT_EQ(ZylGorvale_ProgramCACConfigRegisters(Manager(), nullptr), 2u);
    EXPECT_THAT(LogLines("Invalid CAC Config register table."), SizeIs(1));
}

TEST_F(GorvaleLoadtrimDefaults, CacInformationGoesToSoftRegistersAndKeys)
{
    const std::uint32_t values[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(ZylGorvale_SetCacInfo(Manager(), values, 5), 1u);
    // This joins three inputs in 64 bits: the third value lands at bit 32, the fifth at bit 10 and
    // the fourth at bit 0. The high word is therefore 3 and the low word 0x1404; the SMC gets the
    // high word first, and the key keeps the low one.
    const std::uint64_t w = ((3ull << 22) + 5) * 1024 + 4;
    EXPECT_EQ(Ram(kGorvaleSoftRegisters + 188), 1u);
    EXPECT_EQ(Ram(kGorvaleSoftRegisters + 192), 2u);
    EXPECT_THAT(RamWords(kGorvaleSoftRegisters + 172, 4),
                ElementsAre(3u, 4u, std::uint32_t(w >> 32), std::uint32_t(w)));
    std::uint32_t key = 0;
    ASSERT_TRUE(GetRegistryStore(0)->ReadValue("WM_CacInfo6", &key, 0));
    EXPECT_EQ(key, std::uint32_t(w));
}

TEST_F(GorvaleLoadtrimDefaults, MaxPsFollowsTheClockALevelMayBeThrottledTo)
{
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    data.loadtrim.maxPsPercentM = 99;
    struct Case {
        std::uint32_t low;
        std::uint32_t high;
        WM_Result result;
        std::uint8_t maxPs;
    };
    // 160 is 256 x (80000 - 30000) / 80000, the share of its clock the upper level may lose. Equal
    // clocks leave nothing to lose and give 0; a clock below that of the level before it is an
    // error.
    for (const Case& c :
         {Case{30000, 30000, 1, 0}, Case{30000, 80000, 1, 160}, Case{80000, 30000, 2, 0}}) {
        ZylGorvalePowerState state{};
        state.performanceLevelCount = 2;
        state.performanceLevels[0].engineClock = c.low;
        state.performanceLevels[1].engineClock = c.high;
        GorvaleSmcSoftwareState smcState{};
        smcState.levelCount = 2;
        EXPECT_EQ(ZylGorvale_PopulatePowerContainmentValues(Manager(), &state, &smcState), c.result)
            << c.high;
        EXPECT_EQ(smcState.levels[1].maxPS, c.maxPs) << c.high;
    }
    EXPECT_THAT(LogLines("Primary state SCLK is lower than previous state."), SizeIs(1));
}

}  // namespace
